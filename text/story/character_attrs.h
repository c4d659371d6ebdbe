#pragma once
// Resolving the attributes of one run of story text: size, font, paints, tracking and kerning,
// scales, decorations, OpenType switches, the CJK annotation, the composite font and the font
// substitution, through one walk of the attribute cascade.

#include <string>

#include "idml/model/doc_model.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/text_preferences.h"

namespace idml::proxy {

struct StyleMemo;

// `extra_style` may be empty; `memo` (may be null) supplies composite font plans.
[[nodiscard]] ResolvedTextAttrs resolve_text_attrs(DocModel& model,
                                                   const TextPreferences& preferences,
                                                   const PartNodeRef& paragraph,
                                                   const PartNodeRef& character,
                                                   const std::string& extra_style = {},
                                                   const StyleMemo* memo = nullptr);
// Reads the document's text preferences itself; no extra style, no memo.
[[nodiscard]] ResolvedTextAttrs resolve_text_attrs_with_preferences(DocModel& model,
                                                                    const PartNodeRef& paragraph,
                                                                    const PartNodeRef& character);

// The fill paint of `fill_color` at `fill_tint`: "none" for the None swatch, the swatch's colour
// text when it resolves, else the paint is left as it was.
void resolve_fill_paint(DocModel& model, ResolvedTextAttrs& attrs);

// "" for 0; otherwise tracking / 1000 as a compact number followed by "em".
[[nodiscard]] std::string tracking_em_text(double tracking);

}  // namespace idml::proxy
