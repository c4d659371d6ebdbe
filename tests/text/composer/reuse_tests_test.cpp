// The reuse tests of the composer: font, kinsoku, paragraph-attribute and area equality (bit
// for bit, object identity for shared lists), the setup table, simple areas, rich run lists
// and setup equality.
#include "text/composer/reuse_tests.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using svgscene::AreaAttrs;
using svgscene::AreaFont;
using svgscene::AreaFrame;
using svgscene::HeightChange;

TEST(ReuseTests, AreasThatDifferInHeight) {
    AreaAttrs a;
    const AreaFrame fa{10, 20, 300, 400};
    const AreaFrame fb{10, 20, 300, 500};
    EXPECT_TRUE(svgscene::area_reusable(a, fa, a, fb, HeightChange::allowed));
    EXPECT_FALSE(svgscene::area_reusable(a, fa, a, fb, HeightChange::refused));
    a.valign = "center";
    EXPECT_FALSE(svgscene::area_reusable(a, fa, a, fb, HeightChange::allowed));
    EXPECT_TRUE(svgscene::area_reusable(a, fa, a, fa, HeightChange::refused));

    AreaAttrs b = a;
    b.valign = "bottom";
    EXPECT_FALSE(svgscene::area_reusable(a, fa, b, fa, HeightChange::refused));
    b = a;
    b.wrap_shapes.push_back({0, 0, 1, 1});
    EXPECT_FALSE(svgscene::area_reusable(a, fa, b, fa, HeightChange::refused));
    b = a;
    b.first_baseline_min = -0.0;  // 0 and -0 differ bit for bit
    EXPECT_FALSE(svgscene::area_reusable(a, fa, b, fa, HeightChange::refused));
    EXPECT_FALSE(svgscene::area_reusable(a, fa, a, AreaFrame{11, 20, 300, 400},
                                         HeightChange::allowed));
}

TEST(ReuseTests, SharedListsCompareByObject) {
    AreaAttrs a;
    AreaAttrs b;
    a.hyphen_exceptions = std::make_shared<const svgscene::HyphenExceptionMap>();
    b.hyphen_exceptions = std::make_shared<const svgscene::HyphenExceptionMap>();
    const AreaFrame f;
    EXPECT_FALSE(svgscene::para_attrs_equal(a, f, b, f));
    b.hyphen_exceptions = a.hyphen_exceptions;
    EXPECT_TRUE(svgscene::para_attrs_equal(a, f, b, f));

    b.kinsoku.no_begin = std::make_shared<const svgscene::CodePointSet>();
    EXPECT_FALSE(svgscene::para_attrs_equal(a, f, b, f));
    a.kinsoku.no_begin = b.kinsoku.no_begin;
    EXPECT_TRUE(svgscene::kinsoku_equal(a.kinsoku, b.kinsoku));
    a.kinsoku.ideographic_space_is_space = true;
    EXPECT_FALSE(svgscene::kinsoku_equal(a.kinsoku, b.kinsoku));
    a.kinsoku = b.kinsoku;

    // Overrides: para_attrs_equal ignores them, attrs_equal wants none inline and one shared list.
    a.para_overrides.emplace_back();
    EXPECT_TRUE(svgscene::para_attrs_equal(a, f, b, f));
    EXPECT_FALSE(svgscene::attrs_equal(a, f, b, f));
    a.para_overrides.clear();
    a.shared_para_overrides = std::make_shared<const std::vector<svgscene::AreaParaOverride>>();
    EXPECT_FALSE(svgscene::attrs_equal(a, f, b, f));
    b.shared_para_overrides = a.shared_para_overrides;
    b.para_override_base = 3;
    EXPECT_FALSE(svgscene::attrs_equal(a, f, b, f));
    b.para_override_base = 0;
    EXPECT_TRUE(svgscene::attrs_equal(a, f, b, f));

    // The layout grid compares by value: a NaN grid never matches itself.
    a.layout_grid.c = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(svgscene::para_attrs_equal(a, f, a, f));
    a.layout_grid.c = 0;
    a.blocks.push_back({0, 1});
    EXPECT_FALSE(svgscene::para_attrs_equal(a, f, a, f));
}

TEST(ReuseTests, FontsCompareBitForBit) {
    AreaFont a;
    AreaFont b;
    EXPECT_TRUE(svgscene::font_equal(a, b));
    a.size = std::numeric_limits<double>::quiet_NaN();
    b.size = a.size;
    EXPECT_TRUE(svgscene::font_equal(a, b));  // the same NaN bits
    b.size = 16;
    a.size = 16;
    a.character_rotation = -0.0;
    EXPECT_FALSE(svgscene::font_equal(a, b));
    a.character_rotation = 0;
    auto annot = std::make_shared<svgscene::AreaAnnot>();
    a.annotation = annot;
    b.annotation = std::make_shared<svgscene::AreaAnnot>(*annot);
    EXPECT_FALSE(svgscene::font_equal(a, b));  // equal values, another object
    b.annotation = annot;
    EXPECT_TRUE(svgscene::font_equal(a, b));
    b.small_caps_scale = 80;
    EXPECT_FALSE(svgscene::font_equal(a, b));
}

TEST(ReuseTests, SetupTableHoldsSixtyFourSetups) {
    svgscene::AreaSetupTable table;
    AreaAttrs attrs;
    attrs.para_overrides.emplace_back();
    attrs.wrap_shapes.push_back({0, 0, 5, 5});
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(svgscene::area_setup_index(table, attrs, AreaFrame{0, 0, 100.0 + i, 10}), i);
    EXPECT_EQ(svgscene::area_setup_index(table, attrs, AreaFrame{0, 0, 500, 10}), -2);
    EXPECT_EQ(table.setups.size(), 64u);
    // A known width is found again, whatever the height; stored without overrides and shapes.
    EXPECT_EQ(svgscene::area_setup_index(table, attrs, AreaFrame{5, 5, 103, 99}), 3);
    EXPECT_TRUE(table.setups[3].first.para_overrides.empty());
    EXPECT_TRUE(table.setups[3].first.wrap_shapes.empty());
}

TEST(ReuseTests, SimpleAreasAndRichRunLists) {
    AreaAttrs a;
    EXPECT_TRUE(svgscene::simple_area(a));
    a.layout_grid = {true, 10, 12, 10, 3};
    EXPECT_FALSE(svgscene::simple_area(a));
    a.layout_grid.e = 0;  // not active without all three numbers
    EXPECT_TRUE(svgscene::simple_area(a));
    a.skia_engine = true;
    EXPECT_FALSE(svgscene::simple_area(a));

    std::vector<svgscene::AreaRun> runs(2);
    runs[0].text = "one";
    runs[1].text = "two";
    const std::vector<AreaAttrs> flat(1);
    EXPECT_FALSE(svgscene::runs_need_rich_composition(runs, flat));
    EXPECT_FALSE(svgscene::runs_need_rich_composition({}, flat));
    std::vector<AreaAttrs> vertical(1);
    vertical[0].vertical = true;
    EXPECT_TRUE(svgscene::runs_need_rich_composition(runs, vertical));

    auto rich = [&](auto change) {
        auto r = runs;
        change(r[1]);
        return svgscene::runs_need_rich_composition(r, flat);
    };
    EXPECT_TRUE(rich([](auto& r) { r.font.no_break = true; }));
    EXPECT_TRUE(rich([](auto& r) { r.inline_object = true; }));
    EXPECT_TRUE(rich([](auto& r) { r.font.weight = "bold"; }));
    EXPECT_TRUE(rich([](auto& r) { r.font.kern_value = 5; }));
    EXPECT_FALSE(rich([](auto& r) { r.font.character_rotation = 90; }));
    EXPECT_FALSE(rich([](auto& r) { r.font.size = -0.0 + 16; }));
    auto empty_ruby = std::make_shared<svgscene::AreaAnnot>();
    empty_ruby->ruby_on = true;
    EXPECT_FALSE(rich([&](auto& r) { r.font.annotation = empty_ruby; }));
    auto ruby = std::make_shared<svgscene::AreaAnnot>(*empty_ruby);
    ruby->ruby_text = "ka";
    EXPECT_TRUE(rich([&](auto& r) { r.font.annotation = ruby; }));
    // A NaN size never equals, even another NaN.
    runs[0].font.size = runs[1].font.size = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(svgscene::runs_need_rich_composition(runs, flat));
}

TEST(ReuseTests, SetupEquality) {
    svgscene::ParaSetup a;
    svgscene::ParaSetup b;
    EXPECT_TRUE(svgscene::setup_equal(a, b));
    b.tab_stops.push_back({36, 0, ".", ""});
    EXPECT_FALSE(svgscene::setup_equal(a, b));
    a.tab_stops.push_back({36, 0, ".", "."});
    EXPECT_FALSE(svgscene::setup_equal(a, b));
    a.tab_stops.back().leader.clear();
    EXPECT_TRUE(svgscene::setup_equal(a, b));
    a.marker.width = 3;
    EXPECT_FALSE(svgscene::setup_equal(a, b));
    a.marker = b.marker;
    a.indent_first = -0.0;
    EXPECT_FALSE(svgscene::setup_equal(a, b));
    a.indent_first = 0;
    a.kinsoku.hanging = std::make_shared<const svgscene::CodePointSet>();
    EXPECT_FALSE(svgscene::setup_equal(a, b));
    b.kinsoku.hanging = a.kinsoku.hanging;
    a.wide_on_grid = true;
    EXPECT_FALSE(svgscene::setup_equal(a, b));
}
