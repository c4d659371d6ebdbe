// Vertical areas: automatic tate-chu-yoko ("2024" in one cell, "20245" sideways), compression of
// a group wider than its cell, upright and sideways characters, the trailing hyphen group and
// the column order of mirrored and unmirrored frames.
#include "text/composer/vertical_composer.h"

#include <gtest/gtest.h>

#include "tests/gfx/font_test_config.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

struct Column {
    AreaAttrs attrs;
    AreaFrame frame{0, 0, 100, 200};
    AreaMeasureFn measure = idml::proxy::estimate_area_measure();

    Column() {
        attrs.vertical = true;
        attrs.font.size = 10;
        attrs.leading = 12;
    }
    AreaReflow run(const std::string& text) {
        return reflow_area_vertical(text, frame, attrs, measure, nullptr);
    }
};

}  // namespace

TEST(VerticalComposer, AutomaticTateChuYoko) {
    struct Case {
        std::string text;
        std::size_t groups;
        std::uint64_t auto_groups;
        double rotation;
    };
    for (const Case& c : std::vector<Case>{{"2024", 1, 1, 0}, {"20245", 5, 0, 90}}) {
        Column col;
        col.attrs.font.auto_tcy_digits = 4;
        const AreaReflow r = col.run(c.text);
        ASSERT_EQ(r.lines.size(), 1u) << c.text;
        const AreaTspan& line = r.lines[0];
        EXPECT_TRUE(line.vertical);
        ASSERT_EQ(line.styled_pieces.size(), c.groups) << c.text;
        EXPECT_EQ(r.counters.auto_tcy_groups, c.auto_groups) << c.text;
        EXPECT_EQ(line.styled_pieces[0].rotation, c.rotation) << c.text;
        if (c.groups == 1) {
            // 20 wide in a 10 cell: squeezed to half.
            EXPECT_EQ(line.styled_pieces[0].text, "2024");
            EXPECT_NEAR(line.styled_pieces[0].scale, 50, 1e-9);
            EXPECT_EQ(r.counters.compressed_tcy_groups, 1u);
        }
    }
}

TEST(VerticalComposer, GroupExactlyAsWideAsItsCellIsNotCompressed) {
    Column col;
    col.attrs.font.auto_tcy_digits = 2;
    col.attrs.font.size = 10;
    const AreaReflow r = col.run("12");  // two half-em digits fill one em
    ASSERT_EQ(r.lines[0].styled_pieces.size(), 1u);
    EXPECT_EQ(r.lines[0].styled_pieces[0].scale, 100);
    EXPECT_EQ(r.counters.compressed_tcy_groups, 0u);
}

TEST(VerticalComposer, UprightAdvanceAndColumnOrder) {
    for (const bool mirrored : {true, false}) {
        Column col;
        col.attrs.vertical_rl = mirrored;
        const AreaReflow r = col.run("\xE6\x97\xA5\xE6\x9C\xAC\nab");
        ASSERT_EQ(r.lines.size(), 2u);
        const auto& upright = r.lines[0].styled_pieces;
        ASSERT_EQ(upright.size(), 2u);
        EXPECT_TRUE(upright[0].flag);
        EXPECT_DOUBLE_EQ(upright[1].y - upright[0].y, 10);  // one em down the column
        EXPECT_EQ(r.lines[1].styled_pieces[0].rotation, 90);
        // Columns run right to left when mirrored.
        EXPECT_EQ(r.lines[0].x > r.lines[1].x, mirrored);
    }
}

}  // namespace svgscene

namespace svgscene {

TEST(VerticalComposer, WithTheTextEngineAndIpaexGothic) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    Column col;
    col.measure = area_measure_with(&engine);
    col.attrs.font.family = "IPAexGothic";
    col.attrs.font.auto_tcy_digits = 4;
    // 日本の2024年
    const AreaReflow r = col.run("\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE" "2024" "\xE5\xB9\xB4");
    ASSERT_EQ(r.lines.size(), 1u);
    const auto& g = r.lines[0].styled_pieces;
    ASSERT_EQ(g.size(), 5u);
    for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_TRUE(g[i].flag) << i;  // all upright: three kana and kanji, one group, one kanji
        if (i > 0) EXPECT_NEAR(g[i].y - g[i - 1].y, 10, 1e-9) << i;  // one em each
    }
    EXPECT_EQ(g[3].text, "2024");
    EXPECT_EQ(r.counters.auto_tcy_groups, 1u);
    // Four digits of about half an em each are wider than the cell: squeezed into it.
    EXPECT_LT(g[3].scale, 100);
    EXPECT_NEAR(g[3].x + col.measure("2024", col.attrs.font) * g[3].scale / 100 * 0.5,
                r.lines[0].x, 1e-6);
}

}  // namespace svgscene

namespace svgscene {

TEST(VerticalComposer, SoftHyphensAndTheTrailingHyphen) {
    Column col;
    col.frame.height = 40;  // "xx abcd" and a hyphen fit, the whole word does not
    col.attrs.hyphenate = true;
    const AreaReflow r = col.run("xx abcd\xC2\xAD" "efgh");
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.lines[0].hyphen_added);
    const auto& first = r.lines[0].styled_pieces;
    ASSERT_EQ(first.size(), 8u);  // x x, the space, a b c d and the hyphen
    const StyledPiece& d = first[6];
    const StyledPiece& hyphen = first.back();
    EXPECT_EQ(hyphen.text, "-");
    EXPECT_EQ(hyphen.rotation, 90);
    EXPECT_EQ(hyphen.start, d.end);
    EXPECT_EQ(hyphen.end, d.end);
    EXPECT_DOUBLE_EQ(hyphen.y, d.y + d.font_size);
    // The removed soft hyphen shifts no offset of the next column's groups.
    const auto& second = r.lines[1].styled_pieces;
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0].start, 9u);
    EXPECT_EQ(second[3].end, 13u);
}

}  // namespace svgscene

namespace svgscene {

TEST(VerticalComposer, TurnedAttributesAndGridCells) {
    AreaAttrs a;
    a.vertical = true;
    a.inset_top = 1;
    a.inset_right = 2;
    a.inset_bottom = 3;
    a.inset_left = 4;
    a.wrap_shapes = {{10, 20, 30, 40}};
    const AreaFrame frame{100, 0, 200, 300};  // mirror width 2 * 100 + 200 = 400
    for (const bool mirrored : {true, false}) {
        a.vertical_rl = mirrored;
        const AreaAttrs t = turned_attrs(a, frame);
        EXPECT_FALSE(t.vertical);
        EXPECT_EQ(t.inset_left, 1);
        EXPECT_EQ(t.inset_right, 3);
        EXPECT_EQ(t.inset_top, mirrored ? 2 : 4);
        EXPECT_EQ(t.inset_bottom, mirrored ? 4 : 2);
        EXPECT_EQ(t.wrap_shapes[0], (AreaWrapRect{20, mirrored ? 400 - 40.0 : 10, 40, 30}));
    }

    Column col;
    col.attrs.layout_grid = {true, 12, 20, 12, 3};
    const AreaReflow r = col.run("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    const auto& g = r.lines[0].styled_pieces;
    ASSERT_EQ(g.size(), 3u);
    EXPECT_DOUBLE_EQ(g[1].y - g[0].y, 12);
    EXPECT_DOUBLE_EQ(g[2].y - g[1].y, 12);
    EXPECT_EQ(r.counters.grid_fitted_glyphs, 3u);
}

}  // namespace svgscene
