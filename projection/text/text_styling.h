#pragma once
// The styling vocabulary of projected text: the base attributes of a `text` element as SVG
// presentation attributes, and what each run's `tspan` changes against that base as CSS and
// data annotations. The renderer, the text editor and the write-back read these names back.

#include <cstddef>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/resolved_run.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// Underline and strike-through options of a run.
using LineDecoration = TextRuleAttrs;

// The presentation attributes of the base, appended to an open `<text` tag. `supersub` says
// that the base, a run or a list marker shown in the element is raised, lowered or in small
// capitals, which needs the document's size and position percentages.
void append_text_presentation_attrs(std::string& tag, const ResolvedTextAttrs& base,
                                    bool supersub);
// The CSS text of a run's `style` attribute: every declaration that differs from the base,
// each ended by ";". Empty when the run draws like the base.
[[nodiscard]] std::string run_style_delta(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base);
// The data annotations of a run's `tspan` that differ from the base.
void append_run_annotation_delta(std::string& tag, const ResolvedTextAttrs& run,
                                 const ResolvedTextAttrs& base);

// "super" or "sub" for a raised or lowered run without further shift, else the total shift in
// points ("5.33pt"); empty for an unshifted run.
[[nodiscard]] std::string baseline_shift_value(const ResolvedTextAttrs& attrs);
// "underline line-through", "underline", "line-through" or empty.
[[nodiscard]] std::string text_decoration_value(const ResolvedTextAttrs& attrs);
// The options of a decoration that is on, each under `prefix` + its suffix ("color", "gap",
// "weight", "offset", "dash", "stripe"); nothing for a decoration that is off.
void append_decoration_options(std::string& tag, const std::string& prefix,
                               const LineDecoration& decoration);
// `data-ovra-supersub` (four percentages) and `data-ovra-smallcap`, when `supersub` is set.
void append_supersub_metrics(std::string& tag, const ResolvedTextAttrs& attrs, bool supersub);

// What follows the last piece of a hyphenated line: a plain "-", or a `tspan` of the last run's
// style when that run does not draw like the base (counted in `tspan_count`); empty for a line
// that is not hyphenated. Lines with tab leaders or bidirectional runs take the plain hyphen.
[[nodiscard]] std::string hyphen_markup(const LayoutLine& line, const std::vector<StoryRun>& runs,
                                        const ResolvedTextAttrs& base, std::size_t& tspan_count);

// The family the text is drawn in: the substitute when the font was substituted.
[[nodiscard]] const std::string& display_family(const ResolvedTextAttrs& attrs);

// "idmltext_" and the frame's Self with every byte outside [A-Za-z0-9_-] made "_".
[[nodiscard]] std::string text_element_id(const std::string& frame_self);

}  // namespace idml::proxy
