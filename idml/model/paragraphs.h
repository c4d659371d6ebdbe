#pragma once
// A story's XML flattened into paragraphs of UTF-8 text runs that map back to the elements they
// came from, without layout or style resolution. Special characters and inline objects travel
// as placeholder code points; a ledger counts what the story holds and what was not read.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/story_text.h"

namespace idml {

// A node id of 0 means none.
struct ParagraphRun {
    std::string text;
    std::uint64_t container_id = 0;
    std::uint64_t content_id = 0;
    std::string character_style;
    std::uint64_t footnote_id = 0;
    std::uint64_t text_variable_id = 0;
    std::uint64_t data_merge_id = 0;
    std::uint64_t anchored_item_id = 0;
    std::uint64_t hyperlink_source_id = 0;
    std::uint64_t hidden_text_id = 0;
    std::uint64_t note_id = 0;
    std::uint64_t change_id = 0;
};

struct Paragraph {
    std::vector<ParagraphRun> runs;
    std::string paragraph_style;
    bool ends_with_break = false;
    std::uint64_t range_id = 0;
    std::string break_type;

    [[nodiscard]] std::string text() const;
};

// Counters only grow; a ledger passed in is never cleared.
struct StoryLedger {
    std::uint64_t content_runs = 0;
    std::uint64_t breaks = 0;
    std::uint64_t skipped_with_text = 0;
    std::vector<std::string> skipped_with_text_names;
    std::uint64_t footnotes = 0;
    std::uint64_t text_variables = 0;
    std::uint64_t data_merge_placeholders = 0;
    std::uint64_t anchored_items = 0;
    std::uint64_t hyperlink_sources = 0;
    std::uint64_t destinations = 0;
    std::uint64_t page_references = 0;
    std::uint64_t hidden_texts = 0;
    std::uint64_t notes = 0;
    std::uint64_t changes = 0;
    std::uint64_t xml_elements = 0;
    std::uint64_t tables = 0;
    std::uint64_t skipped_without_text = 0;
    std::vector<std::string> skipped_without_text_names;

    void note_skipped(const svgscene::Node& element, const std::string& name);
};

// The state of one flattening walk.
struct FlattenState {
    std::vector<Paragraph>& out;
    StoryLedger& ledger;
    Paragraph current;
};

[[nodiscard]] std::vector<Paragraph> paragraphs_of(const svgscene::Node& story,
                                                   StoryLedger* ledger);
// Containers below depth 8 are counted, not read.
void flatten_container(FlattenState& state, const svgscene::Node& container,
                       const std::string& character_style, std::uint64_t hyperlink_source,
                       std::int32_t depth);
void flatten_inline_container(FlattenState& state, const svgscene::Node& element,
                              const svgscene::Node* container);
// Decoded text; a placeholder code point written literally in the XML becomes U+FFFD, so that
// only special-character instructions make markers.
[[nodiscard]] std::string content_text(const svgscene::Node& content,
                                       const svgscene::Node* container);
// The number of a "<?ACE n?>" instruction, saturated at the largest int32; -1 when none.
[[nodiscard]] std::int64_t parse_ace_instruction(const std::string& raw);
// True when flattening the element would have produced text or a placeholder. Iterative.
[[nodiscard]] bool holds_story_content(const svgscene::Node& element);
[[nodiscard]] bool is_page_item_tag(const std::string& name);
[[nodiscard]] bool has_paragraph_style_range(const svgscene::Node& node);

}  // namespace idml
