#pragma once
// Paragraphs that span several columns of their frame or split a column into several: the story
// is cut into groups of paragraphs with one column setting, and one band of cells per group is
// stacked down the frames, sized by composing the group into it (split and single-column bands
// balanced). The rebuilt cells replace the chain's own for the block flow.

#include <cstdint>
#include <memory>
#include <vector>

#include "text/composer/area_types.h"
#include "text/layout/layout_cell.h"
#include "text/layout/resolved_run.h"
#include "text/layout/span_band.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/paragraph_attrs.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct ColumnSpanGroup {
    std::uint64_t first_paragraph = 0;
    std::uint64_t paragraph_count = 0;
    std::uint64_t first_run = 0;  // both 0 when the group has no run
    std::uint64_t end_run = 0;
    std::int32_t kind = 0;  // 0 single column, 1 span columns, 2 split columns
    std::int32_t count = 0;
    double min_space_before = 0;
    double min_space_after = 0;
    double inside_gutter = 0;
    double outside_gutter = 0;
};

struct ColumnSpanFlow {
    bool ok = false;  // at least one cell was built
    std::vector<LayoutCell> cells;
    std::vector<std::uint8_t> cell_flags;  // 1 where a band starts and after the last band
    std::vector<SpanBandPlacement> bands;
    std::uint64_t span_bands = 0;
    std::uint64_t split_bands = 0;
    std::uint64_t balanced_bands = 0;
    std::uint64_t narrow_columns = 0;
};

struct SpanFlowInputs {
    DocModel* document = nullptr;
    const std::vector<LayoutCell>* chain_cells = nullptr;  // one per column, in chain order
    bool right_to_left = false;  // a horizontal right-to-left chain
    const std::vector<ResolvedParaAttrs>* paragraphs = nullptr;
    const std::vector<StoryRun>* runs = nullptr;
    std::shared_ptr<const std::vector<svgscene::AreaParaOverride>> overrides;
    std::shared_ptr<const HyphenExceptions> hyphen_exceptions;
    svgscene::AreaFont base_font;
    const svgscene::AreaMeasureFn* measure = nullptr;
};

struct BandComposition {
    bool ok = false;        // some cell received text
    bool overflow = false;  // the group's text did not all fit
    std::size_t last_cell = 0;
    std::vector<double> text_bottoms;  // one per cell
    std::vector<std::uint8_t> has_text;
};

[[nodiscard]] std::vector<ColumnSpanGroup> column_span_groups(
    const std::vector<ResolvedParaAttrs>& paragraphs, const std::vector<StoryRun>& runs,
    std::uint64_t first_run, std::uint64_t end_run, std::uint64_t first_paragraph,
    std::uint64_t end_paragraph);

// Appends one cell cut from `column` at x, width and top; nothing when it has no width or
// height left.
void band_cell(std::vector<LayoutCell>& out, const LayoutCell& column, double x, double width,
               double top);

// Appends the band's cells over one frame's column cells from `top`; `narrow` (when given)
// counts columns too narrow to split.
void band_cells(std::vector<LayoutCell>& out, const std::vector<LayoutCell>& columns,
                const ColumnSpanGroup& group, double top, std::uint64_t* narrow,
                bool right_to_left);

[[nodiscard]] BandComposition compose_band(const SpanFlowInputs& in,
                                           const std::vector<LayoutCell>& cells,
                                           const ColumnSpanGroup& group);

[[nodiscard]] ColumnSpanFlow flow_column_spans(const SpanFlowInputs& in,
                                               const std::vector<ColumnSpanGroup>& groups);

}  // namespace idml::proxy
