#pragma once
// The font list of a document (Resources/Fonts.xml) as elements: its font families and the
// fonts of each, in document order. Read where a font is looked up by its PostScript name.

#include <vector>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// The FontFamily elements of the fonts part; empty when the part is missing or not parsed.
[[nodiscard]] std::vector<const svgscene::Node*> document_font_families(DocModel& model);
// The Font child elements of one family element.
[[nodiscard]] std::vector<const svgscene::Node*> font_family_fonts(const svgscene::Node& family);

}  // namespace idml
