#pragma once
// Composing resolved runs into one area, as a table cell's text and a footnote's text are: the
// area attributes taken from the first run and paragraph, and the composed lines as layout
// lines in the area's coordinates.

#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "text/composer/area_types.h"
#include "text/layout/layout_line.h"
#include "text/layout/resolved_run.h"
#include "text/story/paragraph_attrs.h"

namespace idml::proxy {

struct SingleAreaSetup {
    std::string valign = "top";
    std::int32_t first_baseline = 1;  // the composer's first-baseline model
    double first_baseline_min = 0;
};

// round(size × 1.2, hundredths), 12 standing for a size that is not positive.
[[nodiscard]] double auto_leading(double size);

// Composes `runs` into `rect` (a side not positive counts as 1); appends the lines to `lines`
// and answers whether text was left over. Nothing is composed without runs.
bool compose_single_area(const std::vector<StoryRun>& runs,
                         const std::vector<ResolvedParaAttrs>& paragraphs, const Rect& rect,
                         const svgscene::AreaMeasureFn& measure, const SingleAreaSetup& setup,
                         std::vector<LayoutLine>& lines);

}  // namespace idml::proxy
