#pragma once
// Mapping between the places a composed story is addressed by: story offsets, frames and the
// offsets inside them, runs, and positions inside the raw XML text of a Content element. The
// text projection, the write-back and the text commands ask these many times per edit.

#include <cstdint>
#include <string>

#include "text/layout/story_layout.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct StoryPosition {
    bool ok = false;
    std::uint64_t offset = 0;
    std::uint64_t frame = 0;
    std::uint64_t frame_offset = 0;
    bool in_frame = false;
    std::uint64_t run = 0;
    std::uint64_t paragraph = 0;
    std::uint64_t paragraph_range = 0;
    std::uint64_t character_range = 0;
    std::uint64_t content = 0;
    std::uint64_t break_node = 0;
    std::uint64_t content_offset = 0;
    std::uint64_t raw_content_offset = 0;
    bool at_break = false;
    bool has_footnote = false;
    std::uint64_t footnote = 0;
    bool has_anchored = false;
    std::uint64_t anchored_item = 0;
};

// Everything about one story offset (clamped to the text). An offset on a boundary between two
// runs belongs to the earlier run, unless that run ends with its paragraph's break.
[[nodiscard]] StoryPosition locate_story_offset(DocModel& model, const StoryLayout& layout,
                                                std::uint64_t offset);

// The byte offset in a Content element's raw XML text of an offset in its decoded text: a
// reference such as "&amp;" counts as the text it stands for; a position inside a multi-byte
// decoded reference maps to the reference's first byte.
[[nodiscard]] std::uint64_t raw_content_offset(const std::string& raw, std::uint64_t decoded);

}  // namespace idml::proxy
