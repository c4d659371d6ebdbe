#pragma once
// The OpenType feature tags a font really has (its GSUB and GPOS feature lists), for the type
// palettes that offer stylistic sets and other features, and the four-letter text of a tag.

#include <cstdint>
#include <string>
#include <vector>

namespace svgscene {

// The tag's four bytes, most significant first, up to the first zero byte ("liga" for
// 0x6C696761; empty for 0).
[[nodiscard]] std::string tag_to_string(std::uint32_t tag);

// The feature tags listed in a GSUB and a GPOS table (either may be empty), printable ASCII
// only, sorted by bytes and each once. Reads only whole records inside each table.
[[nodiscard]] std::vector<std::string> feature_tags_from_tables(
    const std::vector<std::uint8_t>& gsub, const std::vector<std::uint8_t>& gpos);

// The feature tags of the face that a family (empty: "Sans"), a CSS weight and a style (0
// upright, 1 italic, 2 oblique) resolve to through the process font manager, falling back to
// its default face as text drawing does; empty when no face resolves.
[[nodiscard]] std::vector<std::string> font_feature_tags(const std::string& family, int weight,
                                                         int style);

}  // namespace svgscene
