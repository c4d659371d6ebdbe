#pragma once
// Text turned into filled outlines (Create Outlines): every glyph of straight text as a path
// in the text element's coordinates, colour glyphs (COLR version 0 layers over a CPAL palette)
// as one path per colour layer, and decoration bands as rectangles.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/glyph_outline.h"
#include "gfx/matrix.h"
#include "svgscene/geometry/geometry_types.h"

namespace gfx {
class Typeface;
}

namespace svgscene {

struct TextOutline {
    int chunk_index = 0;
    int span_index = 0;
    Path path;
    std::string fill;     // "#rrggbb" for a colour layer, else empty (the span's fill applies)
    std::string opacity;  // a colour layer's alpha below 255 as text, else empty
};

struct ColrTables {
    std::string colr;
    std::string cpal;
    bool has_colr = false;
};

struct ColrLayer {
    std::uint16_t glyph = 0;
    bool text_colour = false;  // the layer takes the text's own colour
    std::string fill;
    std::string opacity;
};

// The colour tables of a typeface, read once per typeface for the process; empty for null.
[[nodiscard]] ColrTables colr_tables_for(const gfx::Typeface* typeface);
// The layers of a base glyph; empty when it has none or the tables are malformed.
[[nodiscard]] std::vector<ColrLayer> colr_layers(const std::uint8_t* colr, std::size_t colr_length,
                                                 const std::uint8_t* cpal, std::size_t cpal_length,
                                                 std::uint16_t glyph);
// A palette entry of the first palette as "#rrggbb" and an opacity text (empty when opaque).
bool cpal_color(const std::uint8_t* cpal, std::size_t cpal_length, std::uint32_t entry,
                std::string* fill, std::string* opacity);
// The outline mapped through m as scene path segments (quadratics kept).
[[nodiscard]] Path path_from_outline(const gfx::GlyphOutline& outline, const gfx::Matrix& m);

}  // namespace svgscene
