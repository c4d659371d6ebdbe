// Baseline grids of cells: the frame's own grid anchored to the frame or its inset, the
// document's grid anchored to the page or its margin and mapped through the cell's transform,
// and the four refusals.
#include "text/layout/baseline_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/idml/model/model_test_package.h"
#include "text/layout/cell_area_attrs.h"

namespace fx = qv::test::modelfx;
using idml::proxy::BaselineGrid;
using idml::proxy::LayoutCell;
using idml::proxy::PageBox;

namespace {

// Page "pg" at the spread's origin with a top margin of 50; frame "tf" (path from y 10, all
// insets 6) and, when asked, its custom grid.
struct GridDoc : fx::Doc {
    explicit GridDoc(const std::string& custom_grid = "")
        : fx::Doc(fx::with(
              "Spreads/Spread_sa.xml",
              fx::spread_part(
                  "sa", "<Page Self=\"pg\" AppliedMaster=\"n\" GeometricBounds=\"0 0 792 612\" "
                        "ItemTransform=\"1 0 0 1 0 0\"><MarginPreference Top=\"50\"/></Page>" +
                            fx::item("TextFrame", "tf", 0, 10, 100, 110, "1 0 0 1 0 0",
                                     "<TextFramePreference InsetSpacing=\"6\"/>" + custom_grid,
                                     " ParentStory=\"u1\"")))) {}

    LayoutCell cell(const idml::Mat2x3& to_spread = {}, double x = 0, double y = 10) {
        LayoutCell c;
        c.frame_ref = model->find_self("tf");
        c.x = 0;
        c.y = 10;
        c.width = 100;
        c.height = 100;
        c.to_spread = to_spread;
        c.to_spread.tx += x;
        c.to_spread.ty += y - 10;
        c.spread_bounds = idml::transformed_bounds(c.to_spread, {0, 10, 100, 100});
        return c;
    }
    std::vector<PageBox> pages() {
        return spread_pages().at(part("Spreads/Spread_sa.xml"));
    }
    std::map<std::int32_t, std::vector<PageBox>> spread_pages() {
        return idml::proxy::spread_page_boxes(*model, {part("Spreads/Spread_sa.xml")});
    }
};

std::string custom(const std::string& relative, double offset = 4, double increment = 10) {
    return "<BaselineFrameGridOption UseCustomBaselineFrameGrid=\"true\" "
           "StartingOffsetForBaselineFrameGrid=\"" +
           std::to_string(offset) + "\" BaselineFrameGridRelativeOption=\"" + relative +
           "\" BaselineFrameGridIncrement=\"" + std::to_string(increment) + "\"/>";
}

idml::Mat2x3 rotation(double degrees) {
    const double r = degrees * M_PI / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

}  // namespace

TEST(BaselineGrid, PageBoxesCarryTheirTopMargin) {
    GridDoc doc;
    const auto boxes = doc.spread_pages();
    ASSERT_EQ(boxes.size(), 1u);
    const PageBox& page = boxes.begin()->second.at(0);
    EXPECT_EQ(page.y, 0);
    EXPECT_EQ(page.width, 612);
    EXPECT_EQ(page.top_margin, 50);
    EXPECT_TRUE(idml::proxy::spread_page_boxes(*doc.model, {}).empty());
}

TEST(BaselineGrid, PlacementAndRefusals) {
    struct Case {
        const char* name;
        std::string frame_grid;
        idml::GridPreferences preferences;
        idml::Mat2x3 turn;
        double x, y;  // where the cell's top left lies on the spread
        bool own;
        double origin, increment;
        std::string refusal;
    };
    idml::GridPreferences document;  // start 36, division 12, from the page's top
    idml::GridPreferences from_margin = document;
    from_margin.baseline_relative_option = "TopOfMarginOfBaselineGridRelativeOption";
    idml::GridPreferences zero = document;
    zero.baseline_division = 0;
    const double cos30 = std::cos(M_PI / 6);
    const Case cases[] = {
        {"document grid from the page top", "", document, {}, 0, 10, false, 36, 12, ""},
        {"document grid from the margin", "", from_margin, {}, 0, 10, false, 86, 12, ""},
        {"frame lower on the page", "", from_margin, {}, 0, 40, false, 56, 12, ""},
        {"frame turned 30 degrees", "", document, rotation(30), 200, 200, false, NAN, 12 * cos30, ""},
        {"frame turned a quarter", "", document, rotation(90), 200, 200, false, 0, 0,
         "this frame is rotated or mirrored, so a page baseline grid is not horizontal in it"},
        {"frame mirrored upside down", "", document, {1, 0, 0, -1, 0, 0}, 200, 300, false, 0, 0,
         "this frame is rotated or mirrored, so a page baseline grid is not horizontal in it"},
        {"division of 0", "", zero, {}, 0, 10, false, 0, 0,
         "the baseline grid increment is not a positive number"},
        {"division of 0 beside a custom grid", custom("TopOfFrame"), zero, {}, 0, 10, true, 14, 10,
         ""},
        {"custom grid increment 0", custom("TopOfFrame", 4, 0), document, {}, 0, 10, true, 0, 0,
         "the baseline grid increment is not a positive number"},
        {"on the pasteboard", "", document, {}, 2000, 10, false, 0, 0,
         "this frame is not on a page, so a page-relative baseline grid has no origin"},
        {"on the pasteboard, custom from the frame top", custom("TopOfFrame"), document, {}, 2000,
         10, true, 14, 10, ""},
        {"custom from the inset", custom("TopOfInset"), document, {}, 0, 10, true, 20, 10, ""},
        {"custom from the page margin", custom("TopOfMargin"), document, {}, 0, 10, true, 54, 10,
         ""},
        {"custom from the page top", custom("TopOfPage"), document, {}, 0, 10, true, 4, 10, ""},
        {"singular frame", "", document, {0, 0, 0, 0, 0, 0}, 0, 10, false, 0, 0,
         "this frame's transform is singular, so the baseline grid cannot be placed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridDoc doc(c.frame_grid);
        LayoutCell cell = doc.cell(c.turn, c.x, c.y);
        if (c.turn.a == 0 && c.turn.b == 0 && c.turn.c == 0 && c.turn.d == 0) {
            cell.spread_bounds = {0, 10, 100, 100};  // a squashed frame still lies on the page
        }
        const BaselineGrid grid =
            idml::proxy::baseline_grid_for_cell(*doc.model, cell, c.preferences, doc.pages());
        EXPECT_EQ(grid.refusal, c.refusal);
        EXPECT_EQ(grid.has_grid, c.refusal.empty());
        EXPECT_EQ(grid.own_grid, c.own);
        if (!c.refusal.empty()) continue;
        EXPECT_NEAR(grid.increment, c.increment, 1e-9);
        if (!std::isnan(c.origin)) EXPECT_NEAR(grid.origin, c.origin, 1e-9);
    }
}

TEST(BaselineGrid, CellAreasTakeTheGridOnlyWhenAParagraphAlignsToIt) {
    GridDoc doc;
    auto build = [&](std::int32_t alignment) {
        idml::proxy::ResolvedParaAttrs p;
        p.grid_alignment = alignment;
        std::vector<svgscene::AreaAttrs> out;
        std::uint64_t wrapped = 0;
        idml::proxy::build_cell_area_attrs(*doc.model, {doc.cell(), doc.cell({}, 2000, 10)}, {p},
                                           false, nullptr, nullptr, {}, out, wrapped, nullptr,
                                           nullptr, false, true, nullptr, nullptr);
        return out;
    };
    const auto aligned = build(1);
    ASSERT_EQ(aligned.size(), 2u);
    EXPECT_TRUE(aligned[0].has_baseline_grid);
    EXPECT_DOUBLE_EQ(aligned[0].grid_start, 36);
    EXPECT_DOUBLE_EQ(aligned[0].grid_increment, 12);
    EXPECT_FALSE(aligned[1].has_baseline_grid);  // on the pasteboard: refused, composed freely
    EXPECT_FALSE(build(0)[0].has_baseline_grid);
}
