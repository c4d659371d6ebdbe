#pragma once
// One resolved run of a story as the story layout keeps it: its text, its resolved character
// attributes, the paragraph it belongs to and the story XML it came from. The layout driver, the
// list markers, the layout queries and the flow planner read it.

#include <cstdint>
#include <string>
#include <vector>

#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// Moved into the run list, never shared. The source references are the flattened run's,
// copied unchanged.
struct StoryRun {
    std::string text;  // the last run of every paragraph but the story's last ends with "\n"
    ResolvedTextAttrs attrs;
    // Index into the story's paragraph records (the paragraph's ordinal).
    std::uint64_t paragraph = 0;
    // Source node ids (0 when none).
    std::uint64_t paragraph_range = 0;  // the paragraph element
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
    // Elements that open before the run's text (first piece of a cut run only) and that close
    // after it (last piece only).
    std::vector<std::uint64_t> opening_elements;
    std::vector<std::uint64_t> closing_elements;
    bool has_conditions = false;  // the run element has a non-empty AppliedConditions
    std::string paragraph_style;  // AppliedParagraphStyle of the paragraph element
    std::string character_style;  // AppliedCharacterStyle of the run element
    bool paragraph_local = false;  // the paragraph element carries local formatting
    bool run_local = false;        // the run element carries local formatting
    // The run carries its paragraph's closing line feed as its last byte.
    bool ends_paragraph = false;
    // The Br that ends the paragraph; 0 when none.
    std::uint64_t break_node = 0;
    // Where the run's text starts inside its Content element's decoded text.
    std::uint64_t content_offset = 0;
    // Byte offset of this run's text inside the flattened run it was cut from.
    std::uint64_t offset_in_source = 0;
    std::string style_override;  // the character style a span applied; empty for none

    [[nodiscard]] std::uint64_t length() const { return text.size(); }
};

}  // namespace idml::proxy
