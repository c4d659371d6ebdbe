// Range measuring with the font-free width estimate as the measure, so every width is computed
// by hand: plain ranges, rich text through hand-made hooks (two fonts), soft hyphens, and the
// frame grid with wide characters and Jidori.
#include "text/composer/range_measure.h"

#include <gtest/gtest.h>

#include "tests/gfx/font_test_config.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

// Two runs: [0, split) in `small`, the rest in `big`; story offsets start at `base`.
struct TwoFontHooks {
    std::string text;
    std::size_t split = 0;
    std::uint64_t base = 0;
    AreaFont small, big;
    AreaMeasureFn measure = idml::proxy::estimate_area_measure();
    std::vector<std::pair<std::size_t, std::size_t>> asked;

    AreaStyleHooks hooks() {
        AreaStyleHooks h;
        h.base_offset = base;
        h.measure_range = [this](std::size_t s, std::size_t e, const AreaFont&) {
            asked.emplace_back(s, e);
            s -= base;
            e -= base;
            double w = 0;
            if (s < split) w += measure(text.substr(s, std::min(e, split) - s), small);
            if (e > split) w += measure(text.substr(std::max(s, split), e - std::max(s, split)), big);
            return w;
        };
        h.line_height = [this](std::size_t s, std::size_t e, const AreaFont&) {
            return e - base > split ? big.size : s - base < split ? small.size : 0.0;
        };
        h.font_ref_at = [this](std::size_t at) -> const AreaFont& {
            return at - base < split ? small : big;
        };
        return h;
    }
};

struct Fixture {
    std::string text;
    AreaFont font;
    AreaMeasureFn measure = idml::proxy::estimate_area_measure();
    RangeMeasureContext c;

    explicit Fixture(std::string t) : text(std::move(t)) {
        font.size = 10;
        c.text = &text;
        c.font = &font;
        c.measure = &measure;
    }
};

TEST(RangeMeasure, PlainRanges) {
    Fixture f("ab cd");
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 5), 4 * 5 + 2.6);
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 1, 3), 5 + 2.6);
    EXPECT_EQ(measure_area_range(f.c, 3, 3), 0);
    EXPECT_EQ(measure_area_range(f.c, 4, 2), 0);
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 3, 99), 10) << "an end past the text is clipped";
    EXPECT_EQ(line_height_basis(f.c, 0, 5), 10);
}

TEST(RangeMeasure, SoftHyphensThatDidNotBreakAreTakenOut) {
    Fixture f("ab\xC2\xAD" "cd\xC2\xAD" "ef");  // 8 characters, two of them soft hyphens
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, f.text.size()), 40) << "flag not set yet";
    f.c.soft_hyphen_seen = true;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, f.text.size()), 40 - 2 * 5);
    // The range ends on the C2 of the second soft hyphen: only the first one counts.
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 7), 30 - 5);
    EXPECT_DOUBLE_EQ(soft_hyphen_width(f.text, 0, 7, f.measure, f.font), 5);
    EXPECT_EQ(soft_hyphen_width(f.text, 0, 0, f.measure, f.font), 0);
    EXPECT_EQ(soft_hyphen_width(f.text, 0, 99, AreaMeasureFn{}, f.font), 0);
}

TEST(RangeMeasure, RichTextGoesThroughTheHooksWithStoryOffsets) {
    Fixture f("abc def");
    TwoFontHooks two;
    two.text = f.text;
    two.split = 3;
    two.base = 100;
    two.small.size = 10;
    two.big.size = 20;
    const AreaStyleHooks hooks = two.hooks();
    f.c.hooks_on = true;
    f.c.hooks = &hooks;
    f.c.base = 100;
    // "abc" at 10 (15) and " def" at 20 (5.2 + 30).
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 7), 15 + 5.2 + 30);
    ASSERT_EQ(two.asked.size(), 1u);
    EXPECT_EQ(two.asked[0], (std::pair<std::size_t, std::size_t>{100, 107}));
    EXPECT_EQ(line_height_basis(f.c, 0, 7), 20);
    EXPECT_EQ(line_height_basis(f.c, 0, 2), 10);
    EXPECT_EQ(line_height_basis(f.c, 3, 3), 10) << "a hook answer of 0 falls back to the font";
    f.c.hooks_on = false;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 7), 6 * 5 + 2.6) << "hooks off: the area font";
}

TEST(RangeMeasure, FrameGridCellsForWideCharactersAndJidoriGroups) {
    Fixture f("\xE6\x97\xA5\xE6\x9C\xAC" "a");  // 日本a
    ParaSetup setup;
    f.c.grid_on = true;
    f.c.cell_size = 12;
    f.c.setup = &setup;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 7), 5 + 5 + 5) << "grid not applied";
    setup.wide_on_grid = true;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 6), 24);
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 7), 24 + 5);
    f.font.size = 40;  // whatever the font
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 6), 24);
    f.c.setup = nullptr;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 6), 40) << "no paragraph: no grid";

    // Jidori 3 on four characters in the middle of a text: one group of three cells.
    Fixture j("xabcdy");
    TwoFontHooks runs;
    runs.small.size = 10;
    AreaFont jidori = runs.small;
    jidori.jidori = 3;
    AreaStyleHooks hooks;
    hooks.font_at = [&](std::size_t at) { return at >= 1 && at < 5 ? jidori : runs.small; };
    ParaSetup plain;
    j.c.grid_on = true;
    j.c.cell_size = 12;
    j.c.any_jidori = true;
    j.c.setup = &plain;
    j.c.hooks = &hooks;
    EXPECT_DOUBLE_EQ(measure_area_range(j.c, 1, 5), 36);
    EXPECT_DOUBLE_EQ(measure_area_range(j.c, 0, 6), 5 + 36 + 5);
    EXPECT_DOUBLE_EQ(measure_area_range(j.c, 1, 3), 36) << "a group cut by the range end";
    EXPECT_TRUE(grid_applies(true, true, &plain));
    EXPECT_FALSE(grid_applies(false, true, &plain));
    EXPECT_FALSE(grid_applies(true, false, &plain));
    EXPECT_FALSE(grid_applies(true, true, nullptr));
}

// The same four kinds of range with the text engine over DejaVu Sans: each width against the
// engine's own widths of the pieces it must be made of.
TEST(RangeMeasure, WithTheTextEngine) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    const AreaMeasureFn m = area_measure_with(&engine);
    Fixture f("Wa\xC2\xAD" "ter \xE6\x97\xA5x");
    f.measure = m;
    f.font.family = "DejaVu Sans";
    f.font.size = 12;
    const std::string& t = f.text;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 8), m(t.substr(0, 8), f.font));
    f.c.soft_hyphen_seen = true;
    // Whatever the engine gives a lone soft hyphen is what comes off.
    const double shy = m("\xC2\xAD", f.font);
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 8), m(t.substr(0, 8), f.font) - shy);

    TwoFontHooks two;
    two.text = t;
    two.split = 4;
    two.measure = m;
    two.small = f.font;
    two.big = f.font;
    two.big.size = 24;
    const AreaStyleHooks hooks = two.hooks();
    f.c.hooks_on = true;
    f.c.hooks = &hooks;
    f.c.soft_hyphen_seen = false;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 0, 8),
                     m(t.substr(0, 4), two.small) + m(t.substr(4, 4), two.big));

    ParaSetup setup;
    setup.wide_on_grid = true;
    f.c.hooks_on = false;
    f.c.hooks = nullptr;
    f.c.grid_on = true;
    f.c.cell_size = 13;
    f.c.setup = &setup;
    EXPECT_DOUBLE_EQ(measure_area_range(f.c, 7, 12), m(" ", f.font) + 13 + m("x", f.font));
}

TEST(RangeMeasure, AnyJidori) {
    AreaFont f;
    EXPECT_FALSE(any_jidori({}, f));
    f.jidori = 1;
    EXPECT_TRUE(any_jidori({}, f));
    AreaRun plain;
    AreaRun grid;
    grid.font.jidori = 2;
    EXPECT_FALSE(any_jidori({plain}, f)) << "with runs, the area font does not count";
    EXPECT_TRUE(any_jidori({plain, grid}, AreaFont{}));
}

}  // namespace
}  // namespace svgscene
