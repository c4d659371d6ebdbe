// Rulers: tick spacing and labels per unit and kind, and rendered bands checked by pixels.

#include "foundation/ruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/ui_theme.h"
#include "tests/gfx/font_test_config.h"

namespace qv {
namespace {

constexpr std::uint32_t kLightBand = 0xFFF2F2F2, kLightGap = 0xFFE6E6E6, kLightTick = 0xFF777777;
constexpr std::uint32_t kDarkBand = 0xFF2B2B2B;

TEST(Ruler, TickSpacingPerZoomUnitAndKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double zoom, unit;
        int kind;
        double major, minor;
        int subdivisions;
    } cases[] = {
        {1, 1, 0, 50, 5, 10},           // points
        {0.5, 1, 0, 100, 10, 10},
        {100, 1, 0, 0.5, 0.05, 10},
        {1000, 1, 0, 0.1, 0.01, 10},    // the smallest step of the series
        {1, 72, 1, 1, 0.125, 8},        // inches, power of two
        {4, 72, 1, 0.25, 0.03125, 8},
        {1, 12, 2, 6, 1, 6},            // picas
        {1e-9, 1, 0, 50000, 5000, 10},  // capped
        {1e-9, 1, 1, 4096, 512, 8},
        {0, 1, 0, 0, 0, 10},
        {1, -1, 0, 0, 0, 10},
        {nan, 1, 2, 0, 0, 10},
        {1, std::numeric_limits<double>::infinity(), 0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        RulerTicks t = ruler_tick_spacing(c.zoom, c.unit, c.kind);
        EXPECT_DOUBLE_EQ(t.major, c.major) << c.zoom << " " << c.unit << " " << c.kind;
        EXPECT_DOUBLE_EQ(t.minor, c.minor) << c.zoom << " " << c.unit << " " << c.kind;
        EXPECT_EQ(t.subdivisions, c.subdivisions) << c.zoom << " " << c.unit << " " << c.kind;
    }
    EXPECT_DOUBLE_EQ(ruler_pow2_step(0.001, 1), 1.0 / 64);
    EXPECT_DOUBLE_EQ(ruler_pow2_step(5, 6), 6);
    EXPECT_DOUBLE_EQ(ruler_pow2_step(1e9, 6), 6 * 4096);
}

TEST(Ruler, LabelsPerKind) {
    const struct {
        double value, step;
        int kind;
        const char* text;
    } cases[] = {
        {1.5, 6, kRulerPica, "1p6"},
        {2, 6, kRulerPica, "2p"},
        {-0.5, 6, kRulerPica, "-0p6"},
        {-2.25, 6, kRulerPica, "-2p3"},
        {0.2916666, 6, kRulerPica, "0p3.5"},
        {0.99999999, 6, kRulerPica, "1p"},
        {0, 6, kRulerPica, "0p"},
        {0.30000000000000004, 0.1, 0, "0.3"},
        {0.125, 0.125, kRulerPowerOfTwo, "0.125"},
        {0.0625, 0.03125, kRulerPowerOfTwo, "0.0625"},
        {2000, 1000, 0, "2K"},
        {10000, 5000, 0, "10K"},
        {-1000, 500, 0, "-1K"},
        {1000, 500, 0, "1000"},
        {2500, 500, 0, "2500"},
        {-0.0, 50, 0, "0"},
        {-0.04, 0.1, 0, "0"},
        {2.5, 1, 0, "3"},
        {-2.5, 1, 0, "-3"},
        {150, 50, 0, "150"},
        {1e20, 50000, 0, "100000000000000000K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ruler_label(c.value, c.step, c.kind), c.text) << c.value << " " << c.step;
}

struct Drawn {
    std::unique_ptr<gfx::Surface> surface;
    std::uint32_t at(int x, int y) const { return surface->pixel(x, y); }
    // True when some pixel of the rectangle differs from the colour.
    bool marked(int l, int t, int r, int b, std::uint32_t colour) const {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (at(x, y) != colour) return true;
        return false;
    }
};

Drawn draw(int w, int h, bool horizontal, float scale, const std::vector<RulerSpan>& spans,
           double zoom = 1, double origin = 0) {
    test::use_test_fontconfig();
    Drawn d{gfx::Surface::create(w, h)};
    gfx::Canvas canvas(*d.surface);
    draw_ruler_band(&canvas, 0, 0, float(horizontal ? w : h) / scale, scale, horizontal, origin,
                    zoom, 1, 0, spans);
    return d;
}

TEST(Ruler, HorizontalBandTicksAndLabels) {
    Drawn d = draw(200, 16, true, 1, {});
    EXPECT_EQ(d.at(20, 5), kLightBand);
    EXPECT_EQ(d.at(50, 1), kLightTick);   // major at 50 points
    EXPECT_EQ(d.at(50, 15), kLightTick);
    EXPECT_EQ(d.at(55, 12), kLightTick);  // odd minor: rows 12-15
    EXPECT_EQ(d.at(55, 11), kLightBand);
    EXPECT_EQ(d.at(60, 10), kLightTick);  // even minor: rows 10-15
    EXPECT_EQ(d.at(60, 9), kLightBand);
    EXPECT_TRUE(d.marked(52, 0, 66, 9, kLightBand));    // the label "50"
    EXPECT_FALSE(d.marked(70, 0, 99, 9, kLightBand));   // nothing between labels
    EXPECT_TRUE(ui_typeface(true) != nullptr);
}

TEST(Ruler, VerticalBandAndScale) {
    Drawn v = draw(16, 200, false, 1, {});
    EXPECT_EQ(v.at(14, 50), kLightTick);
    EXPECT_EQ(v.at(13, 55), kLightTick);
    EXPECT_EQ(v.at(11, 55), kLightBand);
    EXPECT_TRUE(v.marked(0, 52, 10, 68, kLightBand));  // "5" then "0", stacked

    Drawn s = draw(200, 32, true, 2, {});
    EXPECT_EQ(s.at(101, 1), kLightTick);
    EXPECT_EQ(s.at(101, 31), kLightTick);
    EXPECT_EQ(s.at(90, 20), kLightBand);
}

TEST(Ruler, PageSpansShadeGapsAndRestartNumbering) {
    Drawn d = draw(300, 16, true, 1, {{0, 100, 0}, {150, 250, 150}});
    EXPECT_EQ(d.at(125, 5), kLightGap);
    EXPECT_EQ(d.at(150, 1), kLightTick);   // the second page's zero
    EXPECT_EQ(d.at(200, 1), kLightTick);
    EXPECT_EQ(d.at(175, 1), kLightBand);   // no major half-way: numbering restarted at 150
    EXPECT_EQ(d.at(275, 5), kLightBand);   // beyond the last span: band only
    EXPECT_EQ(d.at(275, 14), kLightBand);
}

TEST(Ruler, DarkThemeAndCorner) {
    theme::set_is_dark_source([] { return true; });
    Drawn d = draw(100, 16, true, 1, {});
    theme::set_is_dark_source(nullptr);
    EXPECT_EQ(d.at(20, 5), kDarkBand);
    EXPECT_EQ(d.at(50, 1), 0xFFA0A0A0u);

    auto surface = gfx::Surface::create(40, 40);
    gfx::Canvas canvas(*surface);
    draw_ruler_corner(&canvas, 0, 0, 2);
    EXPECT_EQ(surface->pixel(31, 31), kLightBand);
    EXPECT_EQ(surface->pixel(32, 32), 0u);
}

TEST(Ruler, AbsurdGeometryDrawsBandOnlyAndReturns) {
    // Zoomed out past the step caps, or at coordinates doubles cannot step through, the ticks
    // would be endless; the band is still drawn.
    const struct {
        double zoom, origin;
    } cases[] = {{1e-12, 0}, {1, 1e300}, {1, -1e300}, {1e300, 0}, {1, std::nan("")}};
    for (const auto& c : cases) {
        Drawn d = draw(200, 16, true, 1, {}, c.zoom, c.origin);
        EXPECT_EQ(d.at(120, 5), kLightBand) << c.zoom << " " << c.origin;
        EXPECT_EQ(d.at(120, 14), kLightBand) << c.zoom << " " << c.origin;
    }
    draw_ruler_band(nullptr, 0, 0, 100, 1, true, 0, 1, 1, 0, {});
}

}  // namespace
}  // namespace qv
