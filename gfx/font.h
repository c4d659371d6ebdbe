#pragma once
// A typeface at a size, with the rendering flags that change measured positions: the font of
// one text run. Cheap to copy; read-only use from any thread. A font without a typeface is the
// empty font: every glyph is 0 and every measure is 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/glyph_outline.h"
#include "gfx/typeface.h"

namespace gfx {

struct FontMetrics {
    float ascent = 0;   // negative: above the baseline
    float descent = 0;  // positive: below the baseline
    float leading = 0;
    float cap_height = 0;
    float x_height = 0;
    // Decoration lines, y down; `decoration_flags` says which the font supplies: 1 underline
    // thickness, 2 underline position, 4 line-through thickness, 8 line-through position.
    float underline_thickness = 0;
    float underline_position = 0;  // top of the underline, below the baseline
    float strikeout_thickness = 0;
    float strikeout_position = 0;  // bottom of the line-through, above the baseline (negative)
    unsigned decoration_flags = 0;
};

// A glyph's ink box in font units scaled to the size, y down.
struct GlyphBounds {
    float left = 0, top = 0, right = 0, bottom = 0;
    [[nodiscard]] bool empty() const { return !(left < right && top < bottom); }
};

class Font {
public:
    enum class Edging { kAlias, kAntiAlias };

    Font() = default;
    Font(std::shared_ptr<const Typeface> typeface, float size);

    [[nodiscard]] const std::shared_ptr<const Typeface>& typeface() const { return typeface_; }
    [[nodiscard]] float size() const { return size_; }
    [[nodiscard]] bool subpixel() const { return subpixel_; }
    [[nodiscard]] bool linear_metrics() const { return linear_metrics_; }
    [[nodiscard]] bool baseline_snap() const { return baseline_snap_; }
    [[nodiscard]] Edging edging() const { return edging_; }
    void set_subpixel(bool on) { subpixel_ = on; }
    void set_linear_metrics(bool on) { linear_metrics_ = on; }
    void set_baseline_snap(bool on) { baseline_snap_ = on; }
    void set_edging(Edging e) { edging_ = e; }

    // Glyph of one code point; 0 when the face lacks it.
    [[nodiscard]] std::uint16_t glyph_for(std::uint32_t code_point) const;
    // One glyph per code point of valid UTF-8 (U+FFFD for a bad sequence).
    [[nodiscard]] std::vector<std::uint16_t> utf8_to_glyphs(const char* text,
                                                            std::size_t length) const;
    void utf32_to_glyphs(const std::uint32_t* code_points, int count,
                         std::uint16_t* glyphs) const;

    [[nodiscard]] float width(std::uint16_t glyph) const;
    void widths(const std::uint16_t* glyphs, int count, float* out) const;
    [[nodiscard]] GlyphBounds bounds(std::uint16_t glyph) const;
    // The glyph's outline at this size, y down; false when it has none.
    bool outline(std::uint16_t glyph, GlyphOutline* out) const;
    [[nodiscard]] FontMetrics metrics() const;

    // Font units to this font's size.
    [[nodiscard]] float scale() const;

private:
    std::shared_ptr<const Typeface> typeface_;
    float size_ = 12;
    bool subpixel_ = false;
    bool linear_metrics_ = false;
    bool baseline_snap_ = true;
    Edging edging_ = Edging::kAntiAlias;
};

}  // namespace gfx
