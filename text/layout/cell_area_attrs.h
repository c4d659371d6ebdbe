#pragma once
// The composer attributes of every cell of a story's frame chain: base font and leading,
// alignment, the frame's vertical justification and first-baseline rule, the page parity and
// ordinal a page-start break needs, the document's hyphenation exceptions, wrap obstacles and
// grids. The layout pass, the balancing probe, the column-span flow and the restyle relayout
// call it for their cell lists.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/stories.h"
#include "text/composer/area_types.h"
#include "text/layout/layout_cell.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/paragraph_attrs.h"

namespace idml::proxy {

struct FirstBaselineStats {
    std::uint64_t with_model = 0;     // cells whose frame sets a first-baseline model
    std::uint64_t estimated = 0;      // of those, offsets resting on estimated font metrics
    std::uint64_t ignoring_wrap = 0;  // cells whose frame ignores text wrap
};

// Empties `out_attrs`, then appends one record per cell in cell order. `paragraph_overrides`
// and `hyphen_exceptions` are shared into every area. `wrapped_cells` grows by one per cell
// that received a wrap exclusion. `cell_flags` (one per cell; 1 where missing), `stats`,
// `story` and `obstacle_ids` (one list per cell appended: the Self of each exclusion's item)
// may be null. `vertical_chain` and `left_to_right` are the chain's two flags.
void build_cell_area_attrs(
    DocModel& model, const std::vector<LayoutCell>& cells,
    const std::vector<ResolvedParaAttrs>& paragraphs, bool top_aligned,
    const std::shared_ptr<const std::vector<svgscene::AreaParaOverride>>& paragraph_overrides,
    const std::shared_ptr<const HyphenExceptions>& hyphen_exceptions,
    const svgscene::AreaFont& base_font, std::vector<svgscene::AreaAttrs>& out_attrs,
    std::uint64_t& wrapped_cells, const std::vector<std::uint8_t>* cell_flags,
    FirstBaselineStats* stats, bool vertical_chain, bool left_to_right, const StoryModel* story,
    std::vector<std::vector<std::string>>* obstacle_ids);

// 1 for a page name of decimal digits ending odd, 2 ending even, 0 for any other name; only
// the last digit is read, so a name of any length is safe.
[[nodiscard]] std::uint32_t page_parity(const std::string& name);

// The first page of the cell's spread whose bounds contain the centre of the cell's spread
// bounds (edges included); an empty handle for a cell without a frame or on no page.
[[nodiscard]] PageModel page_under_cell(DocModel& model, const LayoutCell& cell);

}  // namespace idml::proxy
