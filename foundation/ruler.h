#pragma once
// The canvas rulers: tick spacing for a zoom and measurement unit, labels in decimal,
// power-of-two or pica style, and drawing of the 16-pixel bands, page gaps, ticks and labels
// in the light or dark theme. Also the shared UI face that chrome texts are drawn with.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/surface_canvas.h"
#include "gfx/text_draw.h"

namespace qv {

// One page span along a ruler, in document units.
struct RulerSpan {
    double start = 0;
    double end = 0;
    double origin = 0;  // where this span's zero lies
};

struct RulerTicks {
    double major = 0;      // in ruler units
    double minor = 0;
    std::int32_t subdivisions = 10;
};

inline constexpr int kRulerPowerOfTwo = 1;
inline constexpr int kRulerPica = 2;  // any other kind is decimal
inline constexpr float kRulerThickness = 16;

// Spacing for zoom (pixels per point), unit (points per ruler unit) and ruler kind.
RulerTicks ruler_tick_spacing(double zoom, double unit, int kind);
// The first 2^i × base (i from -6 to 12) that is at least wanted; 2^12 × base when none is.
double ruler_pow2_step(double wanted, double base);
std::string ruler_label(double value, double major_step, int kind);
std::string ruler_label_decimal(double value, double step);

// Draws one ruler at (x, y) under a scale of ui_scale; lengths and origin in device-independent
// pixels. With spans, gaps between them are shaded and each span counts from its own zero.
void draw_ruler_band(gfx::Canvas* canvas, float x, float y, float length, float ui_scale,
                     bool horizontal, double origin, double zoom, double unit, int kind,
                     const std::vector<RulerSpan>& spans);
void draw_ruler_corner(gfx::Canvas* canvas, float x, float y, float ui_scale);
// Ticks and labels of the stretch [from, to] (band pixels) of one ruler.
void draw_ruler_ticks(gfx::Canvas* canvas, bool horizontal, double origin, double from, double to,
                      double zoom, double unit, int kind);

// The UI face ("Segoe UI" when installed, else the default sans), regular or semibold (600).
// Cached per weight once found; empty only when no font is installed.
std::shared_ptr<gfx::TextFace> ui_typeface(bool semibold);

}  // namespace qv
