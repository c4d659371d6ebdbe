#pragma once
// The text a cross-reference shows: its format's building blocks evaluated against what is
// known of the destination (page name, paragraph, list number, name), and the caret
// metacharacters ("^t", "^s", ...) of the formats' custom texts and delimiters.

#include <string>

#include <cstdint>

#include "projection/long_documents/hyperlinks.h"
#include "text/layout/story_layout.h"

namespace idml {

namespace proxy {

// What a cross-reference's building blocks draw on; an empty field contributes nothing.
struct CrossReferenceContext {
    std::string page_name;
    std::string chapter_number;
    std::string file_name;
    std::string paragraph_text;  // without its trailing line feeds
    std::string full_paragraph;  // with its paragraph end
    std::string paragraph_number;
    std::string destination_name;
};

// Fills the paragraph fields from the paragraph of a laid-out story that holds `offset`: the
// whole paragraph with its end, its text without trailing line feeds, and the list number its
// first line shows. Nothing for a layout that is not laid out or an empty paragraph.
void fill_paragraph_context(const StoryLayout& layout, std::uint64_t offset,
                            CrossReferenceContext& context);

}  // namespace proxy

// The format's text for that context.
[[nodiscard]] std::string cross_reference_format_text(const CrossReferenceFormat& format,
                                                      const proxy::CrossReferenceContext& context);
// The text with each caret metacharacter replaced by the character it stands for (UTF-8);
// an unknown pair and a final caret are kept as written.
[[nodiscard]] std::string expand_metacharacters(const std::string& text);

}  // namespace idml
