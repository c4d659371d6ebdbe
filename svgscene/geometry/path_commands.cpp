#include "svgscene/geometry/path_commands.h"

#include <cmath>

#include "svgscene/core/ascii_class.h"
#include "svgscene/geometry/geometry_numbers.h"

namespace svgscene {

namespace {

struct KindInfo {
    char letter;      // letter written (absolute form)
    int count;        // numbers taken
    int x_pos[3];     // -1 terminated
    int y_pos[3];
};

// Indexed by kind / 2 (kind 1, close, shares slot 0 with none).
const KindInfo kKinds[] = {
    {'z', 0, {-1, -1, -1}, {-1, -1, -1}},  // none / close
    {'M', 2, {0, -1, -1}, {1, -1, -1}},
    {'L', 2, {0, -1, -1}, {1, -1, -1}},
    {'C', 6, {0, 2, 4}, {1, 3, 5}},
    {'Q', 4, {0, 2, -1}, {1, 3, -1}},
    {'A', 7, {5, -1, -1}, {6, -1, -1}},
    {'H', 1, {0, -1, -1}, {-1, -1, -1}},
    {'V', 1, {-1, -1, -1}, {0, -1, -1}},
    {'S', 4, {0, 2, -1}, {1, 3, -1}},
    {'T', 2, {0, -1, -1}, {1, -1, -1}},
};

const KindInfo& info(PathCommandKind kind) { return kKinds[static_cast<int>(kind) / 2]; }

bool is_relative(PathCommandKind kind) { return (static_cast<int>(kind) & 1) != 0; }

PathCommandKind kind_of_letter(char ch) {
    switch (ch) {
        case 'Z': case 'z': return PathCommandKind::close;
        case 'M': return PathCommandKind::move_abs;
        case 'm': return PathCommandKind::move_rel;
        case 'L': return PathCommandKind::line_abs;
        case 'l': return PathCommandKind::line_rel;
        case 'C': return PathCommandKind::cubic_abs;
        case 'c': return PathCommandKind::cubic_rel;
        case 'Q': return PathCommandKind::quad_abs;
        case 'q': return PathCommandKind::quad_rel;
        case 'A': return PathCommandKind::arc_abs;
        case 'a': return PathCommandKind::arc_rel;
        case 'H': return PathCommandKind::hline_abs;
        case 'h': return PathCommandKind::hline_rel;
        case 'V': return PathCommandKind::vline_abs;
        case 'v': return PathCommandKind::vline_rel;
        case 'S': return PathCommandKind::smooth_cubic_abs;
        case 's': return PathCommandKind::smooth_cubic_rel;
        case 'T': return PathCommandKind::smooth_quad_abs;
        case 't': return PathCommandKind::smooth_quad_rel;
        default: return PathCommandKind::none;
    }
}

// White space as C isspace sees it in the C locale, plus commas.
bool is_separator(char ch) { return is_c_space(ch) || ch == ','; }

void skip(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && is_separator(text[pos])) ++pos;
}

bool read_number(const std::string& text, std::size_t& pos, double& out) {
    skip(text, pos);
    if (pos >= text.size()) return false;
    const std::size_t taken = scan_decimal(text, pos, out);
    pos += taken;
    return taken > 0;
}

bool read_flag(const std::string& text, std::size_t& pos, double& out) {
    skip(text, pos);
    if (pos >= text.size()) return false;
    if (text[pos] == '0' || text[pos] == '1') {
        out = text[pos++] == '1' ? 1 : 0;
        return true;
    }
    return read_number(text, pos, out);
}

}  // namespace

bool parse_path_commands(const std::string& text, std::vector<PathCommand>& out) {
    const std::size_t first = out.size();
    std::size_t pos = 0;
    PathCommandKind previous = PathCommandKind::none;
    while (true) {
        skip(text, pos);
        if (pos >= text.size()) return out.size() > first;
        PathCommand cmd;
        if (is_ascii_alpha(text[pos])) {
            cmd.kind = kind_of_letter(text[pos]);
            if (cmd.kind == PathCommandKind::none) return false;
            ++pos;
        } else {
            if (previous == PathCommandKind::none || previous == PathCommandKind::close)
                return false;
            cmd.kind = previous == PathCommandKind::move_abs   ? PathCommandKind::line_abs
                       : previous == PathCommandKind::move_rel ? PathCommandKind::line_rel
                                                               : previous;
        }
        const int count = info(cmd.kind).count;
        const bool arc = cmd.kind == PathCommandKind::arc_abs || cmd.kind == PathCommandKind::arc_rel;
        cmd.args.resize(count);
        for (int i = 0; i < count; ++i) {
            const bool flag = arc && (i == 3 || i == 4);
            if (!(flag ? read_flag(text, pos, cmd.args[i]) : read_number(text, pos, cmd.args[i])))
                return false;
        }
        out.push_back(std::move(cmd));
        if (pos >= text.size()) return true;
        previous = out.back().kind;
    }
}

std::string write_path_commands(const std::vector<PathCommand>& commands) {
    std::string text;
    for (const PathCommand& cmd : commands) {
        if (cmd.kind == PathCommandKind::none) continue;
        if (cmd.kind == PathCommandKind::close) {
            text += 'z';
            continue;
        }
        const KindInfo& k = info(cmd.kind);
        text += is_relative(cmd.kind) ? static_cast<char>(k.letter - 'A' + 'a') : k.letter;
        auto num = [&](std::size_t i) {
            return format_number(i < cmd.args.size() ? cmd.args[i] : 0.0);
        };
        auto flag = [&](std::size_t i) {
            return (i < cmd.args.size() && cmd.args[i] != 0) ? "1" : "0";
        };
        switch (k.letter) {
            case 'H':
            case 'V': text += num(0) + " "; break;
            case 'A':
                text += num(0) + "," + num(1) + " " + num(2) + " " + flag(3) + " " + flag(4) +
                        " " + num(5) + "," + num(6) + " ";
                break;
            default:
                for (int i = 0; i + 1 < k.count; i += 2) text += num(i) + "," + num(i + 1) + " ";
                break;
        }
    }
    return text;
}

std::string translate_path_data(const std::string& text, double dx, double dy) {
    std::vector<PathCommand> commands;
    if (!parse_path_commands(text, commands)) return {};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        PathCommand& cmd = commands[i];
        if (is_relative(cmd.kind) && i > 0) continue;
        const KindInfo& k = info(cmd.kind);
        for (int p : k.x_pos)
            if (p >= 0) cmd.args[p] += dx;
        for (int p : k.y_pos)
            if (p >= 0) cmd.args[p] += dy;
    }
    return write_path_commands(commands);
}

std::string map_path_data(const std::string& text, const Mat3& m) {
    std::vector<PathCommand> commands;
    if (!parse_path_commands(text, commands)) return {};
    const bool mirrors = m.a * m.d < 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        PathCommand& cmd = commands[i];
        const bool absolute = !is_relative(cmd.kind) || i == 0;
        const double e = absolute ? m.e : 0, f = absolute ? m.f : 0;
        const KindInfo& k = info(cmd.kind);
        for (int p : k.x_pos)
            if (p >= 0) cmd.args[p] = m.a * cmd.args[p] + e;
        for (int p : k.y_pos)
            if (p >= 0) cmd.args[p] = m.d * cmd.args[p] + f;
        if (k.letter != 'A') continue;
        // The radii follow the axes they lie along. An ellipse tilted by anything other than a
        // multiple of 90° stops being an axis-scaled ellipse under unequal factors: decline.
        const double tilt = std::fmod(cmd.args[2], 180.0);
        const bool uniform = std::fabs(m.a) == std::fabs(m.d);
        if (tilt == 0 || uniform) {
            cmd.args[0] *= m.a;
            cmd.args[1] *= m.d;
        } else if (std::fabs(tilt) == 90) {
            cmd.args[0] *= m.d;
            cmd.args[1] *= m.a;
        } else {
            return {};
        }
        if (mirrors) {
            // The mirror image of an arc sweeps the other way around a mirrored tilt.
            cmd.args[2] = cmd.args[2] == 0 ? 0 : -cmd.args[2];
            cmd.args[4] = cmd.args[4] != 0 ? 0 : 1;
        }
    }
    return write_path_commands(commands);
}

}  // namespace svgscene
