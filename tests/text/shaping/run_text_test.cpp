// Run text: xml:space collapsing and preserving, the source-to-run offset map, dx/dy offset
// lists, and the superscript and subscript shifts.
#include "text/shaping/run_text.h"

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "tests/gfx/font_test_config.h"

namespace svgscene {
namespace {

TEST(RunText, WhiteSpaceCollapsesOrIsPreserved) {
    struct Case {
        std::string source;
        bool preserve;
        bool state_before;
        std::string run;
        bool state_after;
    } cases[] = {
        {"a  \n  b", false, false, "a b", false},
        {"  a", false, true, "a", false},
        {"a\r\nb", false, false, "a\rb", false},
        {"a\t\tb ", false, false, "a b ", true},
        {"\n", false, false, "", false},
        {"a\t\nb", true, true, "a  b", false},
        {"x ", true, false, "x ", true},
        {"\xc3\xa9  \xc3\xa9", false, false, "\xc3\xa9 \xc3\xa9", false},
        {"", false, true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        bool state = c.state_before;
        EXPECT_EQ(apply_white_space(c.source, c.preserve, state, 0, nullptr, 0), c.run);
        EXPECT_EQ(state, c.state_after);
    }
    // The state carries from span to span of a chunk.
    bool state = true;
    EXPECT_EQ(apply_white_space("a ", false, state, 0, nullptr, 0), "a ");
    EXPECT_EQ(apply_white_space(" b", false, state, 0, nullptr, 0), "b");
}

TEST(RunText, OffsetMapPointsEverySourceByteAtTheRunText) {
    struct Case {
        std::string source;
        bool state;
        std::size_t base, floor;
        std::vector<std::size_t> map;
    } cases[] = {
        {"a  b", false, 0, 0, {0, 1, 1, 2}},
        {"  a", true, 0, 0, {0, 0, 0}},
        {"a\n", false, 0, 0, {0, 1}},
        {" x", true, 10, 10, {10, 10}},  // 10 + 0 is not above the floor: provisional
        {"x\n \ny", false, 10, 0, {10, 11, 11, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        bool state = c.state;
        std::vector<std::size_t> map = {77};  // entries already there stay
        (void)apply_white_space(c.source, false, state, c.base, &map, c.floor);
        std::vector<std::size_t> expected = {77};
        expected.insert(expected.end(), c.map.begin(), c.map.end());
        EXPECT_EQ(map, expected);
    }
}

TEST(RunText, OffsetListsKeepRunningTotals) {
    OffsetLists two = build_offset_lists("ab", {1, 2}, {}, {0, 1});
    EXPECT_EQ(two.keys, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(two.dx, (std::vector<double>{1, 3}));
    EXPECT_EQ(two.dy, (std::vector<double>{0, 0}));

    DrawnTextBlock span;
    span.text = "  x";
    span.dx = {5};
    bool state = true;
    OffsetLists lists;
    lists.keys = {99};
    EXPECT_EQ(span_run_text(span, state, lists), "x");
    EXPECT_EQ(lists.keys, std::vector<std::size_t>{0});
    EXPECT_EQ(lists.dx, std::vector<double>{5});

    span.text = "\xc3\xa9z";  // two code points, three bytes
    span.dx = {1, 1, 1};
    span.dy = {0, 4};
    state = false;
    EXPECT_EQ(span_run_text(span, state, lists), "\xc3\xa9z");
    EXPECT_EQ(lists.keys, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(lists.dy, (std::vector<double>{0, 4}));

    span.dx.clear();
    span.dy.clear();
    EXPECT_EQ(span_run_text(span, state, lists), "\xc3\xa9z");
    EXPECT_TRUE(lists.keys.empty());
    EXPECT_TRUE(build_offset_lists("abc", {}, {}, {}).keys.empty());
    EXPECT_EQ(build_offset_lists("abc", {1, 1, 1}, {}, {0}).keys,
              (std::vector<std::size_t>{0, 1, 2}))
        << "bytes past the map stand for themselves";
}

TEST(RunText, SuperscriptAndSubscriptShifts) {
    qv::test::use_test_fontconfig();
    DrawnTextBlock span;
    EXPECT_EQ(span.font.family, "Sans");
    EXPECT_EQ(span.font.size, 24.0);
    EXPECT_EQ(span.bidi_level, -1);
    span.baseline_shift_kind = 1;
    span.superscript_size = 58.3;
    span.superscript_position = 33.3;
    span.font.size = 5.83;
    const gfx::Font font(ovrafonts::process_font_mgr()->match_family_style("DejaVu Sans", {}), 10);
    EXPECT_NEAR(DrawnTextBlock::super_sub_shift(span, font), 3.33, 1e-9);
    span.baseline_shift_kind = 2;
    const gfx::FontMetrics m = font.metrics();
    EXPECT_NEAR(DrawnTextBlock::super_sub_shift(span, font), -(m.descent - m.ascent) * 0.5, 1e-6);
    span.subscript_size = 50;
    span.subscript_position = 20;
    EXPECT_NEAR(DrawnTextBlock::super_sub_shift(span, font), -5.83 * 2 * 0.2, 1e-9);
}

}  // namespace
}  // namespace svgscene
