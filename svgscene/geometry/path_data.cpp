#include "svgscene/geometry/path_data.h"

#include "svgscene/core/ascii_class.h"
#include "svgscene/geometry/geometry_numbers.h"


namespace svgscene {

namespace {

// Space, tab, line feed, form feed and carriage return; vertical tab is deliberately not.
bool is_space(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

void skip_space(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
}

void skip_space_and_commas(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && (is_space(text[pos]) || text[pos] == ',')) ++pos;
}

bool is_command(char ch) {
    switch (ch) {
        case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
        case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
        case 'A': case 'a': case 'Z': case 'z':
            return true;
        default:
            return false;
    }
}

Mat3 transform_item(const std::string& name, const std::vector<double>& t, bool& known) {
    known = true;
    const std::size_t n = t.size();
    if (name == "matrix" && n >= 6) return Mat3{t[0], t[1], t[2], t[3], t[4], t[5]};
    if (name == "translate" && n >= 1) return Mat3::translate(t[0], n >= 2 ? t[1] : 0);
    if (name == "scale" && n >= 1) return Mat3::scale(t[0], n >= 2 ? t[1] : t[0]);
    if (name == "rotate" && n >= 1)
        return n >= 3 ? Mat3::rotate_about(t[0], t[1], t[2]) : Mat3::rotate(t[0]);
    if (name == "skewX" && n >= 1) return Mat3::skew_x(t[0]);
    if (name == "skewY" && n >= 1) return Mat3::skew_y(t[0]);
    known = false;
    return Mat3{};
}

}  // namespace

void skip_separators(const std::string& text, std::size_t& pos) {
    skip_space(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        skip_space(text, pos);
    }
}

bool scan_number(const std::string& text, std::size_t& pos, double& out) {
    skip_separators(text, pos);
    if (pos >= text.size()) return false;
    const std::size_t taken = scan_decimal(text, pos, out);
    if (taken == 0) return false;
    pos += taken;
    return true;
}

std::vector<double> parse_numbers(const std::string& text) {
    std::vector<double> out;
    std::size_t pos = 0;
    double v = 0;
    while (pos < text.size() && scan_number(text, pos, v)) out.push_back(v);
    return out;
}

std::vector<Point> parse_points(const std::string& text) {
    std::vector<Point> out;
    std::size_t pos = 0;
    double x = 0, y = 0;
    while (scan_number(text, pos, x) && scan_number(text, pos, y)) out.push_back({x, y});
    return out;
}

Mat3 parse_transform(const std::string& text) {
    Mat3 result;
    std::size_t pos = 0;
    std::vector<double> numbers;
    while (true) {
        skip_space_and_commas(text, pos);
        if (pos >= text.size()) return result;
        const std::size_t name_begin = pos;
        while (pos < text.size() && is_ascii_alpha(text[pos])) ++pos;
        if (pos == name_begin || pos >= text.size()) return result;
        const std::string name = text.substr(name_begin, pos - name_begin);
        skip_space(text, pos);
        if (pos >= text.size() || text[pos] != '(') return result;
        ++pos;
        numbers.clear();
        double v = 0;
        while (scan_number(text, pos, v)) numbers.push_back(v);
        skip_space_and_commas(text, pos);
        if (pos < text.size() && text[pos] == ')') ++pos;
        bool known = false;
        const Mat3 item = transform_item(name, numbers, known);
        if (known) result = Mat3::concat(result, item);
    }
}

Path parse_path_data(const std::string& text) {
    Path path;
    path.segments.reserve(text.size() / 16);  // a guess; typical segments take 8 to 40 bytes
    std::size_t pos = 0;
    Point current, start, last_control;
    char command = 0, previous = 0;
    auto fail = [&](std::size_t offset) {
        path.ok = false;
        path.error_offset = offset;
    };
    while (pos < text.size() && path.ok) {
        skip_separators(text, pos);
        if (pos >= text.size()) break;
        const char ch = text[pos];
        if (is_ascii_alpha(ch) && ch != 'e' && ch != 'E') {
            ++pos;
            if (!is_command(ch)) {
                fail(pos);
                break;
            }
            command = ch;
        } else {
            if (command == 0 || command == 'Z' || command == 'z') {
                fail(pos);
                break;
            }
            if (command == 'M') command = 'L';
            else if (command == 'm') command = 'l';
        }
        const bool relative = command >= 'a' && command <= 'z';
        const Point base = relative ? current : Point{};
        double n[6] = {};
        auto read = [&](int count) {
            for (int i = 0; i < count; ++i) {
                if (!scan_number(text, pos, n[i])) {
                    fail(pos);
                    return false;
                }
            }
            return true;
        };
        auto at = [&](double x, double y) { return Point{base.x + x, base.y + y}; };
        Segment seg;
        switch (command) {
            case 'M': case 'm':
                if (!read(2)) break;
                seg.kind = SegmentKind::move;
                seg.p1 = at(n[0], n[1]);
                start = last_control = seg.p1;
                break;
            case 'L': case 'l':
                if (!read(2)) break;
                seg.kind = SegmentKind::line;
                seg.p1 = last_control = at(n[0], n[1]);
                break;
            case 'H': case 'h':
                if (!read(1)) break;
                seg.kind = SegmentKind::line;
                seg.p1 = last_control = Point{base.x + n[0], current.y};
                break;
            case 'V': case 'v':
                if (!read(1)) break;
                seg.kind = SegmentKind::line;
                seg.p1 = last_control = Point{current.x, base.y + n[0]};
                break;
            case 'C': case 'c':
                if (!read(6)) break;
                seg.kind = SegmentKind::cubic;
                seg.p1 = at(n[0], n[1]);
                seg.p2 = last_control = at(n[2], n[3]);
                seg.p3 = at(n[4], n[5]);
                break;
            case 'S': case 's': {
                if (!read(4)) break;
                const bool reflect = previous == 'C' || previous == 'c' || previous == 'S' ||
                                     previous == 's';
                seg.kind = SegmentKind::cubic;
                seg.p1 = reflect ? Point{2 * current.x - last_control.x,
                                         2 * current.y - last_control.y}
                                 : current;
                seg.p2 = last_control = at(n[0], n[1]);
                seg.p3 = at(n[2], n[3]);
                break;
            }
            case 'Q': case 'q':
                if (!read(4)) break;
                seg.kind = SegmentKind::quadratic;
                seg.p1 = last_control = at(n[0], n[1]);
                seg.p2 = at(n[2], n[3]);
                break;
            case 'T': case 't': {
                if (!read(2)) break;
                const bool reflect = previous == 'Q' || previous == 'q' || previous == 'T' ||
                                     previous == 't';
                seg.kind = SegmentKind::quadratic;
                seg.p1 = last_control = reflect ? Point{2 * current.x - last_control.x,
                                                        2 * current.y - last_control.y}
                                                : current;
                seg.p2 = at(n[0], n[1]);
                break;
            }
            case 'A': case 'a': {
                if (!read(3)) break;
                bool flags[2] = {false, false};
                bool flags_ok = true;
                for (bool& flag : flags) {
                    skip_separators(text, pos);
                    if (pos >= text.size() || (text[pos] != '0' && text[pos] != '1')) {
                        fail(pos);
                        flags_ok = false;
                        break;
                    }
                    flag = text[pos++] == '1';
                }
                if (!flags_ok) break;
                seg.kind = SegmentKind::arc;
                seg.rx = n[0];
                seg.ry = n[1];
                seg.rotation = n[2];
                seg.large_arc = flags[0];
                seg.sweep = flags[1];
                if (!read(2)) break;
                seg.p1 = last_control = at(n[0], n[1]);
                break;
            }
            case 'Z': case 'z':
                seg.kind = SegmentKind::close;
                last_control = start;
                break;
        }
        if (!path.ok) break;
        path.segments.push_back(seg);
        current = command == 'Z' || command == 'z' ? start : seg.end_point();
        previous = command;
    }
    return path;
}

void append_command_numbers(std::string& text, const char* word,
                            std::initializer_list<double> numbers) {
    if (!text.empty()) text += ' ';
    text += word;
    for (double v : numbers) {
        text += ' ';
        text += format_g6(v);
    }
}

std::string Path::to_path_data() const {
    std::string text;
    for (const Segment& s : segments) {
        switch (s.kind) {
            case SegmentKind::move: append_command_numbers(text, "M", {s.p1.x, s.p1.y}); break;
            case SegmentKind::line: append_command_numbers(text, "L", {s.p1.x, s.p1.y}); break;
            case SegmentKind::quadratic:
                append_command_numbers(text, "Q", {s.p1.x, s.p1.y, s.p2.x, s.p2.y});
                break;
            case SegmentKind::cubic:
                append_command_numbers(text, "C",
                                       {s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y});
                break;
            case SegmentKind::arc:
                append_command_numbers(text, "A", {s.rx, s.ry, s.rotation});
                text += s.large_arc ? " 1" : " 0";
                text += s.sweep ? " 1 " : " 0 ";
                text += format_g6(s.p1.x);
                text += ' ';
                text += format_g6(s.p1.y);
                break;
            case SegmentKind::close:
                if (!text.empty()) text += ' ';
                text += 'Z';
                break;
            default: break;
        }
    }
    return text;
}

}  // namespace svgscene
