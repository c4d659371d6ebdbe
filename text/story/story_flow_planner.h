#pragma once
// How many cells (one new page with one new frame each) an autoflow must add so that a story
// fits: the story is flattened and resolved once, then composed over its existing cells plus n
// appended cells for a few values of n (probes), searching the smallest n that leaves nothing
// overset. Runs on the calling thread and only reads the document.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "text/composer/area_types.h"
#include "text/layout/table_layout.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/paragraph_attrs.h"

namespace idml::proxy {

struct StoryFlowPlan {
    bool ok = false;
    std::string message;  // the refusal when not ok
    std::int32_t added_cells = 0;
    bool capped = false;  // still overset with the caller's maximum: added_cells is that maximum
    bool row_too_tall = false;
};

struct FlowBlock {
    bool is_table = false;
    std::uint64_t table = 0;
    std::uint64_t run_begin = 0;
    std::uint64_t run_end = 0;
    std::uint64_t paragraph_begin = 0;
};

// What every area of the story shares.
struct CellAttrsTemplate {
    svgscene::AreaFont base_font;
    std::shared_ptr<const std::vector<ResolvedParaAttrs>> paragraphs;
    std::shared_ptr<const std::vector<svgscene::AreaParaOverride>> para_overrides;
    std::shared_ptr<const HyphenExceptions> hyphen_exceptions;

    [[nodiscard]] svgscene::AreaAttrs make(bool first_column) const;
};

// The composition inputs of one story, built once; each probe composes them over the existing
// cells plus appended ones. Read only while probing, so one probe never sees another's state.
class StoryFlowProbe {
public:
    // Overset with `count` cells of cell_width × cell_height appended. `used`, when given,
    // receives the height used in the cell that holds the last composed line (0 without one).
    [[nodiscard]] bool overset_with(std::int32_t count, double cell_height, double* used) const;
    // Set when a probe met a table row taller than every band.
    [[nodiscard]] bool row_too_tall() const { return row_too_tall_; }

private:
    friend struct StoryFlowBuilder;

    svgscene::AreaMeasureFn measure_;
    double cell_width_ = 0;
    std::vector<svgscene::AreaRun> runs_;
    std::vector<FlowBlock> blocks_;
    std::vector<std::string> block_align_;  // justification code per block
    std::vector<svgscene::AreaFrame> cells_;
    std::vector<svgscene::AreaAttrs> cell_attrs_;
    std::vector<TablePlacementBand> bands_;
    std::vector<TableModel> tables_;
    std::vector<bool> laid_out_;
    CellAttrsTemplate template_;
    mutable bool row_too_tall_ = false;
};

// Either a refusal or an answer reached without probing (the plan is final), or a probe to
// search with.
struct StoryFlowSetup {
    StoryFlowPlan plan;
    bool final = false;
    std::optional<StoryFlowProbe> probe;
};

[[nodiscard]] StoryFlowSetup prepare_story_flow(DocModel& model, const StoryModel& story,
                                                const svgscene::AreaMeasureFn& measure,
                                                double cell_width, double cell_height);

// A negative max_cells counts as 0.
[[nodiscard]] StoryFlowPlan plan_story_flow(DocModel& model, const StoryModel& story,
                                            const svgscene::AreaMeasureFn& measure,
                                            double cell_width, double cell_height,
                                            std::int32_t max_cells);

}  // namespace idml::proxy
