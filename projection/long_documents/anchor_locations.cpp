#include "projection/long_documents/anchor_locations.h"

#include <algorithm>

#include "projection/long_documents/spread_boxes.h"

namespace idml::proxy {

namespace {

std::string story_slice(const std::string& text, std::uint64_t from, std::uint64_t to) {
    from = std::min<std::uint64_t>(from, text.size());
    to = std::min<std::uint64_t>(std::max(to, from), text.size());
    return text.substr(from, to - from);
}

// The horizontal extent of [a, b) on one line, walking its style runs with a pen from the
// line's origin; false when no run holds a piece of it.
bool line_extent(const StoryLayout& layout, const LayoutLine& line, std::uint64_t a,
                 std::uint64_t b, const svgscene::AreaMeasureFn& measure, double& left,
                 double& right) {
    bool found = false;
    double pen = line.x;
    for (const RunRange& r : line.style_runs) {
        if (r.run >= layout.runs.size() || r.start >= r.end) continue;
        const svgscene::AreaFont font = layout.runs[r.run].attrs.area_font();
        const std::uint64_t o = std::max<std::uint64_t>(r.start, a);
        const std::uint64_t h = std::min<std::uint64_t>(b, r.end);
        if (o < h) {
            const double before = o == r.start ? 0 : measure(story_slice(layout.text, r.start, o), font);
            const double width = measure(story_slice(layout.text, o, h), font);
            const double piece_left = pen + before;
            const double piece_right = piece_left + width;
            left = found ? std::min(left, piece_left) : piece_left;
            right = found ? std::max(right, piece_right) : piece_right;
            found = true;
        }
        pen += measure(story_slice(layout.text, r.start, r.end), font);
    }
    return found;
}

}  // namespace

Rect text_range_box(DocModel& model, const StoryLayout& layout, std::uint64_t start,
                    std::uint64_t end, const svgscene::AreaMeasureFn& measure,
                    std::int32_t& first_frame) {
    Rect result;
    first_frame = -1;
    if (start >= end || !measure) return result;
    for (std::size_t i = 0; i < layout.frames.size(); ++i) {
        const FrameLayout& f = layout.frames[i];
        if (start >= f.text_start + f.length() || f.text_start >= end) continue;
        const PartNodeRef ref = model.find_self_checked(f.frame_self);
        if (!model.resolve(ref)) continue;
        const PageItemModel frame(&model, ref.part, ref.node);
        Rect lines;
        for (const LayoutLine& line : f.lines) {
            const std::uint64_t a = std::max<std::uint64_t>(start, line.start);
            const std::uint64_t b = std::min<std::uint64_t>(end, line.end);
            if (a >= b) continue;
            double left = 0, right = 0;
            if (!line_extent(layout, line, a, b, measure, left, right)) continue;
            const double size = line.size > 0 ? line.size : 12;
            lines = rect_union(lines, {left, line.baseline - 0.8 * size, right - left, size});
        }
        if (!positive_box(lines)) continue;
        result = rect_union(result, box_in_spread(frame, lines));
        if (first_frame < 0) first_frame = static_cast<std::int32_t>(i);
    }
    return result;
}

}  // namespace idml::proxy
