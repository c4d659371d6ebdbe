#pragma once
// The text form of a paragraph's tab stops inside the paragraph overrides: ";"-separated stops
// of "position|alignment|character|leader", written shortest and read strictly.

#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// Positions in the shortest text that reads back equal ("0" when not finite); the alignment
// field is empty for a code outside 0..3. Character and leader are not escaped, so a "|" or ";"
// in them makes the text unreadable.
[[nodiscard]] std::string format_tab_stops(const std::vector<AreaTabStop>& stops);
// True with the stops sorted by position (stable); false with `out` empty when any stop is
// malformed. An empty text is an empty list.
[[nodiscard]] bool parse_tab_stops(const std::string& text, std::vector<AreaTabStop>& out);

}  // namespace svgscene
