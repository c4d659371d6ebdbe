#pragma once
// The text a cross-reference shows: its format's building blocks evaluated against what is
// known of the destination (page name, paragraph, list number, name), and the caret
// metacharacters ("^t", "^s", ...) of the formats' custom texts and delimiters.

#include <string>

#include "projection/long_documents/hyperlinks.h"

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

}  // namespace proxy

// The format's text for that context.
[[nodiscard]] std::string cross_reference_format_text(const CrossReferenceFormat& format,
                                                      const proxy::CrossReferenceContext& context);
// The text with each caret metacharacter replaced by the character it stands for (UTF-8);
// an unknown pair and a final caret are kept as written.
[[nodiscard]] std::string expand_metacharacters(const std::string& text);

}  // namespace idml
