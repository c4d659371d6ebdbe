#pragma once
// Optical kerning: spacing computed from glyph outlines rather than the font's kerning pairs.
// Each glyph's ink is sampled in eight horizontal bands; every pair is moved towards the white
// gap the font shows between its own round letters. Caches are per thread.

#include <cstdint>

#include "gfx/font.h"
#include "gfx/glyph_outline.h"
#include "gfx/shaper.h"

namespace svgscene {

struct GlyphProfile {
    float left[8] = {};
    float right[8] = {};
    bool ink[8] = {};
    float advance = 0;
    bool has_outline = false;

    // Between this (left) glyph and `right`: false when no band has ink in both; else the mean
    // and the smallest white gap over the bands that have.
    bool gap_to(const GlyphProfile& right, double* mean, double* minimum) const;
};

[[nodiscard]] GlyphProfile glyph_profile(const gfx::Font& font, std::uint16_t glyph);
// The mean gap of the first of "n", "o", "H", "x" that the font has; -1 when none serves.
[[nodiscard]] double optical_reference_gap(const gfx::Font& font);
// Samples the outline into the profile's bands (top A, band height h).
void profile_path(const gfx::GlyphOutline& path, float top, float band_height,
                  GlyphProfile* profile);
// Shifts positions[1..] in place; the total shift, which the caller adds to its pen.
double apply_optical_kerning(const gfx::Font& font, const std::uint16_t* glyphs,
                             gfx::GlyphPoint* positions, int count);

}  // namespace svgscene
