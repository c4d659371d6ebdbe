#pragma once
// One resolved run of a story as the story layout keeps it: its text, its resolved character
// attributes, the paragraph it belongs to and the story XML it came from. The layout driver, the
// list markers, the layout queries and the flow planner read it.

#include <cstdint>
#include <string>

#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

struct ResolvedRun {
    std::string text;
    ResolvedTextAttrs attrs;
    // Index into the story's paragraph records.
    std::uint64_t paragraph = 0;
    // Source node ids (0 when none).
    std::uint64_t paragraph_range = 0;
    std::uint64_t character_range = 0;
    std::uint64_t content = 0;
    std::uint64_t footnote = 0;
    std::uint64_t anchored_item = 0;
    std::uint64_t variable = 0;
    std::uint64_t placeholder = 0;
    std::uint64_t link_source = 0;
    std::uint64_t hidden_text = 0;
    std::uint64_t note = 0;
    std::uint64_t change = 0;
    // The run carries its paragraph's closing line feed as its last byte.
    bool trailing_break = false;
    // The Br that ends the paragraph; 0 when none.
    std::uint64_t break_node = 0;
    // Where the run's text starts inside its Content element's decoded text.
    std::uint64_t content_offset = 0;

    [[nodiscard]] std::uint64_t length() const { return text.size(); }
};

}  // namespace idml::proxy
