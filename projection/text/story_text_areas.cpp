// The parts of a frame's `text` element taken from the composer attributes of its areas: the
// wrap exclusions per column, the first area's CJK layout grid, the reserved blocks and the
// vertical flavour. They come from the cell-attribute memo the layout pass keeps; a layout
// without it writes none of the first three.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "projection/items/number_text.h"
#include "projection/text/story_text_attrs.h"
#include "text/composer/area_text_attrs.h"

namespace idml::proxy {

namespace {

// The memo's attributes when they still match the layout's cells one to one.
const std::vector<svgscene::AreaAttrs>* cell_attrs(const StoryLayout& story) {
    if (!story.cell_attrs_memo || story.cell_attrs_memo->attrs.size() != story.cells.size()) return nullptr;
    return &story.cell_attrs_memo->attrs;
}

}  // namespace

std::string frame_wrap_exclusions(const StoryLayout& story, std::size_t frame_index) {
    const std::vector<svgscene::AreaAttrs>* attrs = cell_attrs(story);
    if (!attrs) return {};
    std::string out;
    bool any_group = false;
    bool first_group = true;
    for (std::size_t c = 0; c < story.cells.size(); ++c) {
        if (story.cells[c].frame != static_cast<std::int32_t>(frame_index)) continue;
        if (!first_group) out += ';';
        first_group = false;
        const std::vector<svgscene::AreaWrapRect>& shapes = (*attrs)[c].wrap_shapes;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const svgscene::AreaWrapRect& r = shapes[i];
            if (i) out += ' ';
            // The memo keeps the rectangles but not the Self of the item whose wrap made them.
            out += ':' + number_text(r.x) + ',' + number_text(r.y) + ',' + number_text(r.width) + ',' +
                   number_text(r.height);
            any_group = true;
        }
    }
    return any_group ? out : std::string();
}

std::string frame_layout_grid_text(const StoryLayout& story, std::size_t frame_index) {
    const std::vector<svgscene::AreaAttrs>* attrs = cell_attrs(story);
    if (!attrs) return {};
    // Only the frame's first area: a frame has one grid, later columns repeat it.
    for (std::size_t c = 0; c < story.cells.size(); ++c)
        if (story.cells[c].frame == static_cast<std::int32_t>(frame_index))
            return svgscene::encode_layout_grid((*attrs)[c].layout_grid);
    return {};
}

std::string frame_blocks_text(const StoryLayout& story, const FrameLayout& frame) {
    const std::vector<svgscene::AreaAttrs>* attrs = cell_attrs(story);
    if (!attrs) return {};
    // Areas may each repeat the story's blocks; each mark is written once, in story order.
    std::vector<std::pair<std::uint64_t, double>> marks;
    for (const svgscene::AreaAttrs& area : *attrs) marks.insert(marks.end(), area.blocks.begin(), area.blocks.end());
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    const std::uint64_t raw = frame.text_start;
    const std::uint64_t end = raw + frame.length();
    std::string out;
    for (const auto& [offset, number] : marks) {
        if (offset <= raw || offset >= end) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(offset - raw) + ':' + number_text(number);
    }
    return out;
}

std::string story_vertical_flavour(const StoryLayout& story) {
    if (!story.vertical_chain) return {};
    // The areas say in which direction the vertical lines progress; a layout without its
    // memo gives its areas the story direction, which is what they would say.
    const std::vector<svgscene::AreaAttrs>* attrs = cell_attrs(story);
    const bool right_to_left = attrs && !attrs->empty() ? attrs->front().vertical_rl : story.left_to_right;
    return right_to_left ? "v" : "vl";
}

}  // namespace idml::proxy
