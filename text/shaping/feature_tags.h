#pragma once
// The OpenType feature tags a font really has (its GSUB and GPOS feature lists), for the type
// palettes that offer stylistic sets and other features, and the four-letter text of a tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace svgscene {

// The tag's four bytes, most significant first, up to the first zero byte ("liga" for
// 0x6C696761; empty for 0).
[[nodiscard]] std::string tag_to_string(std::uint32_t tag);

// The feature tags listed in a GSUB and a GPOS table's bytes (either may be empty), printable
// ASCII only, sorted by bytes and each once. Reads only whole records inside each table.
[[nodiscard]] std::vector<std::string> feature_tags_from_tables(std::string_view gsub,
                                                                std::string_view gpos);

// The feature tags of the font a family (empty: "Sans"), a CSS weight and a style (0 upright,
// 1 italic, 2 oblique) resolve to, through a text engine of its own (made once, on first use,
// never destroyed); empty when that engine is not usable. TextEngine::font_feature_tags asks a
// given engine.
[[nodiscard]] std::vector<std::string> font_feature_tags(const std::string& family,
                                                         std::int32_t weight, std::int32_t style);

}  // namespace svgscene
