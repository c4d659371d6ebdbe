#pragma once
// The record one layout pass of a story produces: its flattened text, resolved runs and
// paragraphs, the cells of its frame chain, the frames with their lines, the flowed blocks with
// their counters, tables, footnotes, anchored objects, offset-indexed lists and the state of a
// deferred or resumed tail; and the result a pass hands back. The projection, the write-back
// and the story queries read it; it is built on one thread, then moved and only read.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "text/composer/area_types.h"
#include "text/layout/anchored_placement.h"
#include "text/layout/footnote_layout.h"
#include "text/layout/frame_layout.h"
#include "text/layout/layout_cell.h"
#include "text/layout/offset_marks.h"
#include "text/layout/paragraph_decoration.h"
#include "text/layout/resolved_run.h"
#include "text/layout/span_band.h"
#include "text/layout/story_counters.h"
#include "text/layout/table_layout.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/paragraph_attrs.h"

namespace idml {
struct DocumentResources;
}

namespace idml::proxy {

// A plain value: default-constructed by a pass, filled, `composed` set last, then moved to its
// owner and only read. Members a single pass fills are described where that pass is.
struct StoryLayout {
    // One flowed block (a text block or a table) and what it left in the cells.
    struct FlowRecord {
        bool is_table = false;
        bool plain_lines = true;  // no line of the block has text replacements or `replaced`
        std::uint64_t first_range = 0;
        std::uint64_t end_range = 0;
        std::uint64_t first_paragraph = 0;
        std::uint64_t end_paragraph = 0;
        std::uint64_t block_node = 0;
        std::string table_identity;  // the table's Self for a table block
        bool placed_table = false;
        std::uint64_t table_index = 0;  // into tables
        std::uint64_t start_cell = 0;
        double start_y = 0;  // the first cell's top
        std::uint64_t flow_word = 0;
        std::uint64_t bottom_cell = 0;  // the last cell holding lines; start_cell when none
        double bottom = 0;  // lower edge of that cell's last line; start_y when none
        bool overset_shown = false;
        bool overset = false;
        bool reused = false;
        bool composed = false;
        std::uint64_t flow_flags = 0;
        double flow_height = 0;
        std::vector<CellContribution> contributions;  // one per cell
        // The block's own share: the story counters after the block minus before it.
        StoryCounters counters;
    };

    // The per-cell attributes one pass computed, handed to the next pass while they still
    // hold: the areas' attributes, their tab data and three story-wide values.
    struct CellAttrsMemo {
        std::vector<svgscene::AreaAttrs> attrs;
        std::vector<std::string> tab_data;
        std::vector<std::uint64_t> story_values;
    };

    bool composed = false;  // set last: nothing else is trusted while it is false
    bool complete = true;   // cleared while the layout is assembled from streamed chunks
    std::string story_self;
    std::uint32_t story_part = std::numeric_limits<std::uint32_t>::max();  // none: all bits set
    std::uint64_t attr_lookups = 0;
    std::uint64_t text_attr_misses = 0;
    std::uint64_t paragraph_attr_misses = 0;
    std::string text;  // paragraphs end with one "\n", the last has none
    // Where each run starts, then the end offset after the last run.
    std::vector<std::uint64_t> run_starts;
    std::vector<StoryRun> runs;
    std::vector<ResolvedParaAttrs> paragraphs;
    // 0, then every offset that follows a "\n" of text.
    std::vector<std::uint64_t> paragraph_starts;
    // Each paragraph's start as the runs give it.
    std::vector<std::uint64_t> run_paragraph_starts;
    std::vector<LayoutCell> cells;  // the text areas of the frame chain, in flow order
    bool vertical_chain = false;
    bool left_to_right = true;  // false for a RightToLeftDirection story
    std::vector<CellSpan> cell_spans;  // one per cell
    std::vector<std::uint64_t> anchor_entries;  // one per cell
    std::vector<FrameLayout> frames;  // one per frame of the thread, in thread order
    bool overset = false;
    bool cells_irregular = false;  // restyle refuses such a layout
    std::string cell_note;
    // Figures copied from the flattening's ledger.
    std::uint64_t ledger_skipped_with_text = 0;
    std::vector<std::string> ledger_skipped_with_text_names;
    std::uint64_t ledger_skipped_without_text = 0;
    std::vector<std::string> ledger_skipped_without_text_names;
    std::uint64_t ledger_xml_elements = 0;
    std::uint64_t ledger_tables = 0;
    std::uint64_t cell_attrs_key = 0;  // cells that received at least one wrap exclusion
    std::shared_ptr<const DocumentResources> document_resources;
    // Counter words 9-12 and 1-8 of StoryCounters.
    std::uint64_t hyphenated_lines = 0;
    std::uint64_t justified_lines = 0;
    double justification_residual = 0;
    std::uint64_t drop_cap_lines = 0;
    std::uint64_t keep_pulled_lines = 0;
    std::uint64_t keep_unmet = 0;
    std::uint64_t vj_applied = 0;
    std::uint64_t vj_unconverged = 0;
    std::uint64_t vj_iterations = 0;
    std::uint64_t items_kind0 = 0;
    std::uint64_t items_kind1 = 0;
    std::uint64_t items_kind2 = 0;
    // Rule, border and shading boxes: per paragraph, per cell of each frame that shows one.
    std::vector<ParagraphDecoration> decorations;
    std::vector<TableLayout> tables;  // one per table block
    // Counter words 13-17.
    std::uint64_t tables_refused = 0;
    std::uint64_t tables_overset = 0;
    std::uint64_t table_chunks = 0;
    std::uint64_t table_chunk_row_flags = 0;
    std::uint64_t table_placement_sum = 0;
    std::uint64_t text_block_count = 1;
    // Run pieces made by nested styles, GREP styles, caller spans and composite-font ranges.
    std::uint64_t nested_overrides = 0;
    std::uint64_t grep_overrides = 0;
    std::uint64_t span_overrides = 0;
    std::uint64_t composite_overrides = 0;
    bool has_line_styles = false;
    std::uint32_t line_style_mark = 1;  // 2 when the line-style loop took its second layout
    std::vector<std::string> grep_expressions;
    bool cells_rebuilt = false;
    std::vector<SpanBandPlacement> area_records;  // one per band of the column-span flow
    std::vector<std::uint8_t> cell_flags;  // one per cell; a cell without one counts as 1
    std::uint64_t span_flow_bands = 0;   // span bands
    std::uint64_t span_flow_groups = 0;  // balanced bands
    std::uint64_t span_flow_splits = 0;  // split bands
    std::uint64_t span_narrow_columns = 0;
    std::uint64_t span_unsupported = 0;
    std::uint64_t footnote_count = 0;
    std::vector<FootnoteLayout> footnotes;
    std::vector<FootnoteArea> footnote_areas;
    std::vector<double> cell_trims;  // one per cell: height the footnote reserve cut
    std::uint64_t pass_mode = 1;     // the footnote loop's iteration count
    bool footnotes_unconverged = false;
    std::uint64_t footnotes_moved = 0;
    std::uint64_t footnotes_overset = 0;
    std::uint64_t anchored_count = 0;
    std::vector<AnchoredPlacement> anchored;
    std::vector<std::pair<std::uint64_t, double>> table_advances;  // (story offset, height)
    std::vector<FlowRecord> flow_records;  // in story order
    std::string thread_signature;
    std::vector<std::uint64_t> cell_first_line;  // one per cell: its first line in its frame
    bool reusable = false;
    bool resumed = false;
    bool tail_on_worker = false;
    std::uint64_t resume_first = 0;
    std::uint64_t resume_end = 0;
    std::vector<std::uint8_t> changed_frames;  // one per frame
    std::shared_ptr<const CellAttrsMemo> cell_attrs_memo;
    std::vector<std::uint64_t> content_signatures;
    std::vector<std::uint64_t> context_signatures;
    std::uint64_t revision_stamp = 0;  // the document revision the layout was made at
    std::shared_ptr<const std::vector<svgscene::AreaRun>> shared_runs;
    std::uint64_t blocks_reused = 0;
    std::uint64_t blocks_composed = 0;
    std::uint64_t anchors_unplaced = 0;
    std::uint64_t anchors_clamped = 0;
    std::uint64_t pass_figure = 0;
    std::vector<TextVariableMark> text_variables;
    std::vector<MergeFieldMark> merge_fields;
    std::vector<StoryMarker> markers;
    std::uint64_t link_source_count = 0;
    std::uint64_t destination_count = 0;
    std::vector<PageReferenceMark> page_references;
    std::uint64_t page_reference_count = 0;
    std::uint64_t hidden_text_count = 0;
    std::uint64_t note_count = 0;
    std::uint64_t change_count = 0;
    std::vector<TextChromeMark> hidden_texts;
    std::vector<TextChromeMark> notes;
    std::vector<TextChromeMark> change_marks;
    std::vector<ChangeSpan> change_spans;
    std::uint64_t conditional_run_count = 0;
    std::vector<ConditionSpan> condition_spans;
    std::uint64_t memo_hits = 0;
    std::uint64_t memo_misses = 0;
    std::uint64_t memo_stores = 0;
    std::uint64_t balanced_frames = 0;   // frames clamped by column balancing
    std::uint64_t balance_skipped = 0;   // frames that asked for balancing and were not balanced
    std::uint64_t column_rules = 0;
    std::uint64_t frames_flagged = 0;
    // The document's hyphenation exceptions the pass composed with; null when it has none.
    std::shared_ptr<const HyphenExceptions> hyphen_exceptions;

    [[nodiscard]] std::uint64_t text_length() const { return text.size(); }
    [[nodiscard]] bool has_story_part() const {
        return story_part != std::numeric_limits<std::uint32_t>::max();
    }
    // Composed, complete, resumed and waiting for its tail.
    [[nodiscard]] bool provisional() const {
        return composed && complete && resumed && tail_on_worker;
    }

    // Rebuilds `decorations` from the paragraphs, cells and frame lines: every operation that
    // changes lines calls it last (text/layout/decoration_boxes.cpp).
    void collect_decorations();

    // The first frame with that Self; frames.size() when none has it.
    [[nodiscard]] std::uint64_t frame_index(const std::string& self) const;
    // False when the frame does not exist or the offset lies beyond its text; the offset equal
    // to the frame's length (the caret after its last character) is accepted.
    bool story_offset(std::uint64_t frame, std::uint64_t offset, std::uint64_t& out) const;
};

// The seventeen counters of a layout, the residual left 0.
[[nodiscard]] StoryCounters counters(const StoryLayout& layout);

// Characters no line holds: 0 unless the layout is composed and overset; else the text length
// less the largest line end of all frames (0 when none is smaller).
[[nodiscard]] std::uint64_t overset_length(const StoryLayout& layout);

// What one layout pass of a story hands back.
struct StoryLayoutResult {
    bool ok = false;  // the pass ran; with layout.composed the result is usable
    std::string error;
    StoryLayout layout;

    // overset_length of the layout; 0 unless the pass ran.
    [[nodiscard]] std::uint64_t overset_length() const;
};

// True when `text` equals one of the strings of the null-terminated list.
[[nodiscard]] bool string_in_list(const char* const* list, const std::string& text);

}  // namespace idml::proxy
