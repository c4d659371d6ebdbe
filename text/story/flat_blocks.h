#pragma once
// A story's XML flattened into the blocks that the story layout composes: text blocks of
// paragraphs of runs, and one table block per Table that interrupts the text. Special content
// becomes a run of one marker character; anchors ride on the run that follows them. Reads the
// tree only and keeps node ids, never pointers; counts what it met in a story ledger.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/paragraphs.h"
#include "svgscene/core/node.h"

namespace idml::proxy::text_detail {

struct FlatRun {
    std::string text;
    std::uint64_t character_range = 0;
    std::uint64_t content = 0;
    std::uint64_t footnote = 0;
    std::uint64_t variable = 0;
    std::uint64_t placeholder = 0;
    std::uint64_t anchored_item = 0;
    std::uint64_t link_source = 0;
    std::vector<std::uint64_t> anchors_before;
    std::vector<std::uint64_t> anchors_after;
    std::uint64_t hidden_text = 0;
    std::uint64_t note = 0;
    std::uint64_t change = 0;
};

struct FlatParagraph {
    std::uint64_t paragraph_range = 0;
    std::vector<FlatRun> runs;
    std::uint64_t break_node = 0;
    std::string break_type;
    bool split_by_table = false;
    bool continues_after_table = false;
};

struct FlatBlock {
    bool is_table = false;
    std::uint64_t table = 0;
    std::uint64_t paragraph_range = 0;
    std::uint64_t holder = 0;
    std::vector<FlatParagraph> paragraphs;
};

// The census is added to, never cleared.
[[nodiscard]] std::vector<FlatBlock> flatten_blocks(const svgscene::Node& story,
                                                    StoryLedger& ledger);

// The first of "ParagraphBreakType", "GotoNextX", "GoToNextX" that is set and not "Anywhere".
[[nodiscard]] std::string break_type_of(const svgscene::Node* element);

// The text a block occupies in story offsets: its runs, one line feed after each paragraph but
// the last.
[[nodiscard]] std::string block_text(const FlatBlock& block);
[[nodiscard]] std::uint64_t block_text_length(const FlatBlock& block);

}  // namespace idml::proxy::text_detail
