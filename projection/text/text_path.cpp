#include "projection/text/text_path.h"

#include <cmath>
#include <cstdlib>

#include "document_ops/text_frames/text_path_measure.h"
#include "idml/model/doc_model.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A character of a run that takes room on the path, with its story offset and its bytes in
// the run.
struct PathChar {
    std::uint64_t offset = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<PathChar> path_chars(const std::string& text, std::uint64_t run_start) {
    std::vector<PathChar> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i + 1;
        while (j < text.size() && is_continuation(static_cast<unsigned char>(text[j]))) ++j;
        const std::string_view c(text.data() + i, j - i);
        if (c != "\r" && c != "\n" && c != "\xC2\xAD") chars.push_back({run_start + i, i, j});
        i = j;
    }
    return chars;
}

// w(k): the advance of the run's first k path characters, each prefix measured once.
struct PrefixWidths {
    const std::string& text;
    const std::vector<PathChar>& chars;
    const svgscene::AreaFont& font;
    const svgscene::AreaMeasureFn& measure;
    std::vector<double> memo;
    std::vector<bool> known;

    double operator()(std::size_t k) {
        if (k == 0) return 0;
        if (known[k]) return memo[k];
        std::string bytes;
        for (std::size_t i = 0; i < k; ++i) bytes.append(text, chars[i].begin, chars[i].end - chars[i].begin);
        known[k] = true;
        return memo[k] = measure(bytes, font);
    }
};

}  // namespace

TextPathDirection text_path_direction(const PageItemModel& item, bool flipped) {
    const PathGeometry g = item.path_geometry();
    if (g.subpaths.empty() || g.subpaths[0].size() < 2 || g.open.empty() || g.open[0])
        return {flipped, false};
    const std::vector<PathPoint>& pts = g.subpaths[0];
    double sum = 0;
    PathCoord prev = pts[0].anchor;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const PathPoint& a = pts[i];
        const PathPoint& b = pts[(i + 1) % pts.size()];
        for (int m = 1; m <= 8; ++m) {
            const double t = m / 8.0, u = 1 - t;
            const PathCoord p{u * u * u * a.anchor.x + 3 * u * u * t * a.right.x + 3 * u * t * t * b.left.x + t * t * t * b.anchor.x,
                              u * u * u * a.anchor.y + 3 * u * u * t * a.right.y + 3 * u * t * t * b.left.y + t * t * t * b.anchor.y};
            sum += prev.x * p.y - p.x * prev.y;
            prev = p;
        }
    }
    const Mat2x3 m = item.item_transform().matrix;
    if (m.a * m.d - m.b * m.c < 0) sum = -sum;
    return {sum >= 0 ? flipped : !flipped, true};
}

TextPathFit fit_text_on_path(const PageItemModel& item, const TextPathInfo& info,
                             const StoryLayout& layout, const svgscene::AreaMeasureFn& measure) {
    TextPathFit fit;
    fit.computed = true;
    const TextPathMeasure path = measure_text_path(item.path_geometry_in_parent());
    const double length = path.ok ? path.length : 0;
    fit.path_length = length;
    const TextPathDirection dir = text_path_direction(item, info.flipped);
    double s = info.start_bracket;
    const double unlimited = std::numeric_limits<double>::infinity();
    double span = unlimited;
    if (info.end_bracket >= 0) {
        span = dir.reversed ? s - info.end_bracket : info.end_bracket - s;
        if (dir.closed && length > 0) {
            span = std::fmod(span, length);
            if (span < 0) span += length;
        } else if (!(span > 0)) {
            span = unlimited;
            s = dir.reversed ? length : 0;
        }
    }
    double room = dir.closed ? length : dir.reversed ? s : length - s;
    if (!(room > 0)) room = 0;
    const double available = std::min(room, span);
    fit.available_length = available;

    const double limit = available + 1e-6;
    const double spacing = info.path_spacing;
    std::uint64_t count = 0;  // characters before the run
    double advance = 0;       // their advance
    bool overflowed = false;
    std::uint64_t overflow = 0;
    for (std::size_t r = 0; r < layout.runs.size(); ++r) {
        const std::string& text = layout.runs[r].text;
        const std::uint64_t start = r < layout.run_starts.size() ? layout.run_starts[r] : 0;
        const std::vector<PathChar> chars = path_chars(text, start);
        if (chars.empty()) continue;
        const svgscene::AreaFont font = layout.runs[r].attrs.area_font();
        PrefixWidths w{text, chars, font, measure, std::vector<double>(chars.size() + 1),
                       std::vector<bool>(chars.size() + 1)};
        const auto centre = [&](std::size_t i) {
            return (w(i) + w(i + 1)) / 2 + static_cast<double>(i + count) * spacing + advance;
        };
        const std::size_t n = chars.size();
        if (!overflowed && centre(n - 1) > limit) {
            std::size_t lo = 0, hi = n - 1;  // the first character whose centre lies beyond
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (centre(mid) > limit)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            overflowed = true;
            overflow = chars[lo].offset;
        }
        count += n;
        advance += w(n);
    }
    fit.text_length = static_cast<double>(count) * spacing + advance;
    const std::uint64_t story_length = layout.text.size();
    fit.fitted_end = story_length;
    if (!overflowed || overflow >= story_length) return fit;
    const std::string_view tail(layout.text.data() + overflow, story_length - overflow);
    bool shows = false;
    std::uint64_t characters = 0;
    for (std::size_t i = 0; i < tail.size();) {
        std::size_t j = i + 1;
        while (j < tail.size() && is_continuation(static_cast<unsigned char>(tail[j]))) ++j;
        const std::string_view c = tail.substr(i, j - i);
        if (c != "\r" && c != "\n") ++characters;
        if (c != "\r" && c != "\n" && c != "\xC2\xAD" && c != " " && c != "\t") shows = true;
        i = j;
    }
    // Trailing white space beyond the path's end does not make the story overset.
    if (!shows) return fit;
    fit.overset = true;
    fit.fitted_end = overflow;
    fit.overset_bytes = story_length - overflow;
    fit.overset_characters = characters;
    return fit;
}

void collect_text_paths(const PageItemModel& item, std::vector<TextPathRef>& out) {
    if (const TextPathInfo info = read_text_path_info(item); info.present)
        out.push_back({item.attr("Self"), info.parent_story, info.self});
    for (const PageItemModel& child : item.child_items()) collect_text_paths(child, out);
}

std::vector<TextPathRef> list_text_paths(DocModel& model) {
    std::vector<TextPathRef> out;
    for (const SpreadModel& spread : model.spreads())
        for (const PageItemModel& item : spread.child_items()) collect_text_paths(item, out);
    for (const MasterSpreadModel& master : model.master_spreads())
        for (const PageItemModel& item : master.child_items()) collect_text_paths(item, out);
    return out;
}

}  // namespace idml::proxy
