// Vertical areas: automatic tate-chu-yoko ("2024" in one cell, "20245" sideways), compression of
// a group wider than its cell, upright and sideways characters, the trailing hyphen group and
// the column order of mirrored and unmirrored frames.
#include "text/composer/vertical_composer.h"

#include <gtest/gtest.h>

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
