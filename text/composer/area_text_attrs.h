#pragma once
// The attribute texts that carry an area's kinsoku settings ("data-ovra-kinsoku"), hyphenation
// exceptions ("data-ovra-hyphen-exc") and CJK layout grid ("data-ovra-cjkgrid") from the
// projection to the composer: their writers and readers.

#include <memory>
#include <string>

#include "text/composer/area_types.h"

namespace svgscene {

// Empty when all four character sets are empty: only custom settings are written.
[[nodiscard]] std::string encode_kinsoku_spec(const KinsokuSpec& spec);
// False, with `out` untouched, for an empty text; otherwise true, bad pieces skipped.
bool decode_kinsoku_spec(const std::string& text, KinsokuSpec& out);

// Appends ";<letter>=" and the set in lowercase hexadecimal when the set is not empty.
void append_code_point_list(std::string& text, char letter,
                            const std::shared_ptr<const CodePointSet>& set);
// The hexadecimal code points of a ","-separated list, sorted and unique; pieces that are not
// whole hexadecimal numbers, zero or beyond U+10FFFF are skipped. Null when none is left.
[[nodiscard]] std::shared_ptr<const CodePointSet> parse_code_point_list(const std::string& value);

// Empty for an empty map; otherwise base64 of {"word":[positions],...} in map order.
[[nodiscard]] std::string encode_hyphen_exceptions(const HyphenExceptionMap& exceptions);
// Null for an empty text and on any error (never a partly read map); an empty JSON object is an
// empty map. Positions must be plain decimal digits that fit 32 bits.
[[nodiscard]] std::shared_ptr<const HyphenExceptionMap> decode_hyphen_exceptions(
    const std::string& text);

// Empty unless the grid is on with three positive sizes.
[[nodiscard]] std::string encode_layout_grid(const AreaLayoutGrid& grid);
// True, with `out` set, when the text holds three positive finite sizes; `out` is untouched
// otherwise.
bool decode_layout_grid(const std::string& text, AreaLayoutGrid& out);
// 1..6 are grid alignments; anything else is 0 (none).
[[nodiscard]] int grid_alignment_code(int value);

}  // namespace svgscene
