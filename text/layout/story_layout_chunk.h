#pragma once
// A piece of a story layout delivered while the rest is still being composed, and the
// assembly of a layout from such pieces (the streamed layout of a long story).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/layout/story_layout.h"

namespace idml::proxy {

// The cells [first_cell, end_cell) of a story's layout with the frames they complete. The first
// chunk of a story brings the layout itself as `head`.
struct StoryLayoutChunk {
    std::string story_self;
    std::uint64_t first_cell = 0;
    std::uint64_t end_cell = 0;
    std::uint64_t frames_before = 0;  // frames the layout must already hold
    std::vector<FrameLayout> frames;
    std::vector<CellSpan> cell_spans;
    std::shared_ptr<StoryLayout> head;
};

// Appends the chunk to `layout`; false, and the layout unchanged, when the chunk does not
// follow what the layout holds. A head chunk's layout is taken over (moved from).
bool append_chunk(StoryLayout& layout, const StoryLayoutChunk& chunk);

}  // namespace idml::proxy
