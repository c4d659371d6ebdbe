// First-baseline models with and without font metrics, names, grid alignment and snapping, and
// composer names.
#include "text/composer/first_baseline.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Installs a metrics function for the test's life.
struct MetricsGuard {
    explicit MetricsGuard(svgscene::AreaFontMetrics m) {
        svgscene::set_area_font_metrics([m](const svgscene::AreaFont& f) {
            svgscene::AreaFontMetrics scaled = m;
            scaled.no_metrics = m.no_metrics || f.size != 12;  // the size asked for is passed on
            return scaled;
        });
    }
    ~MetricsGuard() { svgscene::set_area_font_metrics({}); }
};

}  // namespace

TEST(FirstBaseline, ModelsWithoutMetrics) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const svgscene::AreaFont font;
    const struct {
        std::int32_t model;
        double minimum, size, leading, out;
        bool estimated;
    } cases[] = {
        {0, 50, 10, 0, 8, false},     // no minimum for model 0
        {0, 0, -5, 0, 0, false},      // negative size counts as 0
        {3, 0, 10, 0, 8, false},      {3, 20, 10, 14, 20, false}, {3, 0, 10, 14, 14, false},
        {6, -3, 10, 0, 0, false},     {6, nan, 10, 0, 0, false},  {6, 7, 10, 0, 7, false},
        {1, 0, 10, 0, 8, true},       {2, 0, 10, 0, 8, true},     {5, 0, 10, 0, 8, true},
        {1, 9, 10, 0, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        bool estimated = !c.estimated;
        EXPECT_DOUBLE_EQ(
            svgscene::first_baseline_offset(c.model, c.minimum, font, c.size, c.leading, &estimated),
            c.out);
        EXPECT_EQ(estimated, c.estimated);
    }
    svgscene::AreaFont substituted;
    substituted.font_substituted = true;
    bool estimated = false;
    EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(1, 0, substituted, 12, 0, &estimated), 9);
    EXPECT_TRUE(estimated);
}

TEST(FirstBaseline, ModelsWithMetrics) {
    const svgscene::AreaFont font;
    {
        MetricsGuard guard({9, 3, 7, 5, false});
        bool estimated = true;
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(5, 0, font, 12, 0, &estimated), 9);
        EXPECT_FALSE(estimated);
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(1, 0, font, 12, 0), 9);
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(2, 0, font, 12, 0), 7);
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(4, 0, font, 12, 0), 5);
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(4, 6, font, 12, 0), 6);
    }
    {
        MetricsGuard guard({9, 3, 0, std::numeric_limits<double>::quiet_NaN(), false});
        bool estimated = false;
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(2, 0, font, 12, 0, &estimated), 9);
        EXPECT_TRUE(estimated);
        EXPECT_DOUBLE_EQ(svgscene::first_baseline_offset(4, 0, font, 12, 0), 9);
    }
}

TEST(FirstBaseline, NamesRoundTrip) {
    const struct {
        const char* text;
        std::int32_t code;
    } models[] = {{"ascent", 1}, {"cap", 2},      {"leading", 3}, {"xheight", 4},
                  {"embox", 5},  {"fixed", 6},    {"fixed:12.5", 6}, {"fixed:", 6},
                  {"fix", 0},    {"Ascent", 0},   {"", 0},        {"asc", 0}};
    for (const auto& c : models) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(svgscene::parse_first_baseline_model(c.text), c.code);
    }
    EXPECT_EQ(svgscene::first_baseline_model_name(5), "embox");
    EXPECT_EQ(svgscene::first_baseline_model_name(0), "");
    EXPECT_EQ(svgscene::first_baseline_model_name(7), "");
    for (std::int32_t mode = 1; mode <= 6; ++mode)
        EXPECT_EQ(svgscene::parse_grid_align_mode(svgscene::grid_align_mode_name(mode)), mode);
    EXPECT_EQ(svgscene::parse_grid_align_mode("alignbaseline"), 0);
    EXPECT_EQ(svgscene::grid_align_mode_name(9), "None");
    EXPECT_EQ(svgscene::composer_name(0), "HL Single Composer");
    EXPECT_EQ(svgscene::composer_name(2), "HL Single Composer");
    EXPECT_EQ(svgscene::composer_name(1), "HL Composer");
    EXPECT_TRUE(svgscene::is_paragraph_composer("HL Optyca Composer"));
    EXPECT_FALSE(svgscene::is_paragraph_composer("HL Single"));
}

TEST(FirstBaseline, GridSnapping) {
    const struct {
        double baseline, size;
        std::int32_t mode;
        double origin, increment, out;
    } cases[] = {
        {100, 10, 2, 0, 12, 104},        // em top 92 snaps to 96
        {96, 10, 1, 0, 12, 96},          // already on the grid
        {96 + 1e-12, 10, 1, 0, 12, 96},  // within the tolerance
        {97, 10, 1, 0, 12, 108},
        {97, 10, 4, 0, 12, 106},         // em bottom 99 snaps to 108
        {100, 10, 3, 5, 12, 104},        // em centre 97 snaps to 101 past origin 5
        {100, 10, 0, 0, 12, 100},        // no snapping
        {100, 10, 1, 0, 0, 100},         // no grid
        {100, 10, 1, 0, -12, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseline);
        EXPECT_NEAR(svgscene::snap_to_grid(c.baseline, c.size, c.mode, c.origin, c.increment),
                    c.out, 1e-9);
    }
}
