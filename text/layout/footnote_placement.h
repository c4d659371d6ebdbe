#pragma once
// The footnotes of a composed story: each numbered, its text composed at a cell's width, put in
// the cell holding its reference or a later one, and stacked at the cell's foot under the
// separator rule; with the height each cell must keep free for them.

#include <cstdint>
#include <string>
#include <utility>

#include "idml/model/footnote_options.h"
#include "text/composer/area_types.h"
#include "text/layout/story_layout.h"
#include "text/layout/story_layout_loops.h"

namespace idml::proxy {

// Composes the Footnote element `note` at `width` into the record (its text, runs, paragraphs,
// lines from y = 0 and composed height), with its number as the first paragraph's marker.
void compose_footnote(DocModel& document, std::int32_t part, const PageItemModel& note,
                      double width, const svgscene::AreaMeasureFn& measure,
                      const FootnoteOptions& options, FootnoteLayout& record);

// (part, page Self) of the page holding the centre of the frame; an empty Self for none.
[[nodiscard]] std::pair<std::int32_t, std::string> page_of_frame(DocModel& document,
                                                                const PartNodeRef& frame);

[[nodiscard]] FootnotePlacement place_footnotes(DocModel& document,
                                                const svgscene::AreaMeasureFn& measure,
                                                const StoryLayout& layout,
                                                const FootnoteOptions& options);

}  // namespace idml::proxy
