#pragma once
// The text of a table cell or a footnote as one editable area-text element: the base styling
// of its `text` element and its composed lines as tspans with their runs, tab leaders,
// hyphens and list markers. The table and footnote writers share it.

#include <string>
#include <vector>

#include "projection/items/projection_stats.h"
#include "text/layout/layout_line.h"
#include "text/layout/resolved_run.h"
#include "text/shaping/area_font.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// The text an area's lines index, its runs and the attributes its element is written with;
// all borrowed for one call.
struct AreaTextSource {
    const std::string& text;
    const std::vector<StoryRun>& runs;
    const std::vector<LayoutLine>& lines;
    const ResolvedTextAttrs& fallback;  // for an area without runs
};

// The attributes of the run of the first line's first segment; the first run when there is no
// line or segment; the fallback without runs.
[[nodiscard]] const ResolvedTextAttrs& area_base_attrs(const AreaTextSource& area);

// Raised, lowered or small-capital text in the base, a run a line shows or a list marker.
[[nodiscard]] bool area_uses_supersub(const AreaTextSource& area, const ResolvedTextAttrs& base);

// `font-family`, `data-ovra-fontsub` (when `with_fontsub` and the font was substituted),
// `font-size`, `fill`, the presentation attributes and `xml:space`.
void append_area_text_style(std::string& tag, const AreaTextSource& area,
                            const ResolvedTextAttrs& base, bool with_fontsub);

// One tspan per line, without separators; counts lines and run tspans in `stats`.
[[nodiscard]] std::string area_text_lines(const AreaTextSource& area, const ResolvedTextAttrs& base,
                                          const svgscene::AreaMeasureFn& measure,
                                          ProjectionStats& stats);

}  // namespace idml::proxy
