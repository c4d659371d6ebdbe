#pragma once
// The fixed character classes line breaking and grid measuring rely on: wide (East Asian)
// characters, the default set kinsoku keeps from starting a line, breaking spaces, soft hyphens,
// and whether a kinsoku record carries character sets of its own.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// Wide and fullwidth East Asian code points; also the characters set upright in vertical text.
[[nodiscard]] bool is_wide(std::uint32_t code_point);

// The 70 code points kinsoku keeps from starting a line when a paragraph names none, ascending.
[[nodiscard]] const std::vector<std::uint32_t>& kinsoku_default_no_start();
[[nodiscard]] bool in_default_no_start(std::uint32_t code_point);

// U+00AD starts at `offset` (both of its bytes inside the text).
[[nodiscard]] bool soft_hyphen_at(std::string_view text, std::size_t offset);

// The byte length (1 to 3) of the breaking space at `offset`, 0 when there is none. Breaking:
// U+0009, U+000B-U+000D, U+0020, U+0085, U+1680, U+2000-U+200B except U+2007, U+205F, U+3000.
// U+00A0, U+2007 and U+202F do not break; U+2028 is a forced break, not a space.
[[nodiscard]] std::size_t breaking_space_length(std::string_view text, std::size_t offset);

// The offset after the run of breaking spaces that starts at `offset`, at most `to`.
[[nodiscard]] std::size_t skip_breaking_spaces(std::string_view text, std::size_t offset,
                                               std::size_t to);

// Some of the record's four character sets exists and is not empty.
[[nodiscard]] bool kinsoku_customised(const KinsokuSpec& spec);

}  // namespace svgscene
