#include "text/layout/story_layout_chunk.h"

#include <utility>

namespace idml::proxy {

bool append_chunk(StoryLayout& layout, const StoryLayoutChunk& chunk) {
    const bool has_self = !layout.story_self.empty();
    const bool is_head = chunk.head != nullptr;
    if (has_self == is_head) return false;
    if (has_self) {
        if (chunk.story_self != layout.story_self || chunk.frames_before != layout.frames.size())
            return false;
    } else if (chunk.frames_before != 0 || chunk.story_self != chunk.head->story_self) {
        return false;
    }
    const StoryLayout& reference = is_head ? *chunk.head : layout;
    const std::uint64_t spans_present = is_head ? 0 : layout.cell_spans.size();
    if (chunk.first_cell >= chunk.end_cell || chunk.end_cell > reference.cells.size() ||
        chunk.first_cell != spans_present ||
        chunk.cell_spans.size() != chunk.end_cell - chunk.first_cell)
        return false;

    if (is_head) {
        layout = std::move(*chunk.head);
        layout.frames.clear();
        layout.cell_spans.clear();
        layout.complete = false;
    }
    layout.cell_spans.insert(layout.cell_spans.end(), chunk.cell_spans.begin(),
                             chunk.cell_spans.end());
    layout.frames.reserve(layout.frames.size() + chunk.frames.size());
    layout.frames.insert(layout.frames.end(), chunk.frames.begin(), chunk.frames.end());
    layout.collect_decorations();
    return true;
}

}  // namespace idml::proxy
