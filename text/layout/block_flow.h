#pragma once
// Pouring the blocks of a story (runs of paragraphs between tables) into the cells of its frame
// chain, one block after the other from where the previous one stopped, and writing what each
// composed into the layout under construction and the block's flow record. The layout pass owns
// one BlockFlow per pass, on its own thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/layout/layout_line.h"
#include "text/layout/line_finisher.h"
#include "text/layout/story_layout.h"
#include "text/shaping/area_font.h"

namespace idml {
class DocModel;
}

namespace idml::proxy::text_detail {

// One block of a story: a run of paragraphs without tables, or one table.
struct BlockPlan {
    bool is_table = false;
    std::uint64_t table = 0;  // the Table element (node id) of a table block
    std::uint64_t table_part = 0;
    std::uint64_t table_holder = 0;
    std::uint64_t first_run = 0;  // indices into the layout's runs and paragraphs
    std::uint64_t end_run = 0;
    std::uint64_t first_paragraph = 0;
    std::uint64_t end_paragraph = 0;
};

}  // namespace idml::proxy::text_detail

namespace idml::proxy {

// Where the next block starts; kept by the pass for the whole story.
struct FlowPosition {
    std::uint64_t cell = 0;
    double y = 0;                            // how far down that cell the previous block reached
    bool story_overset = false;              // no cell is left: every later block is skipped
    std::optional<std::uint64_t> block_end;  // end of the last composed text block
};

// The working record of one cell while the pass runs; the first three members become the
// cell's span.
struct CellLines {
    bool has_text = false;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::vector<LayoutLine> lines;
};

// The cell holding the lowest recorded line so far and that line's lower edge.
struct LastLineMark {
    bool set = false;
    std::uint64_t cell = 0;
    double bottom = 0;
};

// What every block of one pass reads. Borrowed: the pass owns all of it and outlives the flow.
struct BlockFlowContext {
    DocModel* document = nullptr;
    std::int32_t story_part = -1;
    const svgscene::AreaMeasureFn* measure = nullptr;
    StoryLayout* layout = nullptr;
    // One attribute record per cell of layout->cells.
    const std::vector<svgscene::AreaAttrs>* cell_attrs = nullptr;
    // The frame Selfs of the chain, by frame index.
    const std::vector<std::string>* frame_selfs = nullptr;
    std::vector<CellLines>* cell_lines = nullptr;
    std::uint64_t plan_count = 0;
    // Run index -> (advance, em size) of an inline object in that run.
    const std::map<std::uint64_t, std::pair<double, double>>* inline_objects = nullptr;
};

class BlockFlow {
public:
    explicit BlockFlow(const BlockFlowContext& context);

    // Flows one text block; called once per block in story order. Effects go to the layout,
    // the record and the flow position.
    void flow_block(const text_detail::BlockPlan& plan, StoryLayout::FlowRecord& record);
    // Places one table block: reads the table, grows its rows to their content, places its rows
    // from the flow position and records a TableLayout whatever the outcome.
    void place_table_block(const text_detail::BlockPlan& plan, StoryLayout::FlowRecord& record);
    // Advances past full cells; true while a cell remains.
    bool skip_full_cells();
    [[nodiscard]] svgscene::AreaRun make_area_run(std::uint64_t run) const;

    FlowPosition position;
    LastLineMark last_line;

private:
    [[nodiscard]] svgscene::AreaRunsReflow compose_block_cells(
        const std::vector<svgscene::AreaRun>& runs, const std::vector<svgscene::AreaFrame>& frames,
        const std::vector<svgscene::AreaAttrs>& attrs);
    bool notify_cell_done(std::uint64_t area) const;

    BlockFlowContext context_;
    LineFinisher finisher_;
    // Page information of the cells, computed the first time a table of the pass needs it.
    std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>> cell_pages_;
};

}  // namespace idml::proxy
