// Grid overlays: fitting cells (the 10/12/100 case, a width of exactly five cells under
// rounding, every alignment on left and right pages, non-finite and degenerate inputs, the cap);
// page baseline bands (division 0, margin-relative start with and without a margin box); frame
// baseline grids (rotated, switched off); page layout grids cut to columns; frame grids; and
// every real document with all three flags.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "idml/resources/grid_preferences.h"
#include "projection/spreads/grid_overlay.h"
#include "tests/projection/long_documents/navigation_docs.h"
#include "tests/projection/projection_test_doc.h"
#include "tests/projection/real_documents.h"
#include "tests/support/temp_dir.h"

using namespace qv::test::projfx;
using idml::proxy::CellFit;
using idml::proxy::fit_cell_grid;
using idml::proxy::grid_overlay;
using idml::proxy::GridOverlayFlags;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A text frame of 200 x 100 with `transform`, insets of 5 and optional inner elements.
std::string text_frame(const std::string& self, const std::string& transform,
                       const std::string& inner = "") {
    return qv::test::navfx::text_frame(self, 200, 100, transform, "",
                                       "<TextFramePreference InsetSpacing=\"5\"/>" + inner);
}

const char* kCustomBaseline =
    "<BaselineFrameGridOption UseCustomBaselineFrameGrid=\"true\" BaselineFrameGridIncrement=\"10\"/>";
const char* kFrameGrid =
    "<GridDataInformation PointSize=\"10\" CharacterAki=\"2\" LineAki=\"0\" HorizontalScale=\"100\" "
    "VerticalScale=\"100\"/>";

}  // namespace

TEST(FitCellGrid, CountsAndAlignments) {
    const double five_width = 5 * 0.47;  // a hair below 5 x 0.47 after rounding
    ASSERT_LT(five_width / 0.47, 5.0);
    const struct {
        const char* name;
        idml::Rect rect;
        double cw, ch, px, py;
        const char* alignment;
        bool left;
        std::int32_t columns, rows;
        double x, y;
    } cases[] = {
        // 10-wide cells 12 apart in 100: floor((2 + 100) / 12) = 8, used 94, slack 6.
        {"top outside, right page", {0, 0, 100, 100}, 10, 10, 12, 12, "TopOutside", false, 8, 8, 6, 0},
        {"top outside, left page", {0, 0, 100, 100}, 10, 10, 12, 12, "TopOutside", true, 8, 8, 0, 0},
        {"top inside, left page", {0, 0, 100, 100}, 10, 10, 12, 12, "TopInside", true, 8, 8, 6, 0},
        {"top inside, right page", {0, 0, 100, 100}, 10, 10, 12, 12, "TopInside", false, 8, 8, 0, 0},
        {"bottom inside, left page", {10, 20, 100, 100}, 10, 10, 12, 12, "BottomInside", true, 8, 8, 16, 26},
        {"center completely", {0, 0, 100, 100}, 10, 10, 12, 12, "CenterCompletely", false, 8, 8, 3, 3},
        {"center vertical", {0, 0, 100, 100}, 10, 10, 12, 12, "CenterVertical", true, 8, 8, 0, 3},
        {"center horizontal", {0, 0, 100, 100}, 10, 10, 12, 12, "CenterHorizontal", true, 8, 8, 3, 0},
        {"exactly five under rounding", {0, 0, five_width, five_width}, 0.47, 0.47, 0.47, 0.47, "TopInside", false, 5, 5, 0, 0},
        {"capped", {0, 0, 1e12, 1}, 1, 1, 1, 1, "TopInside", false, 1000000, 1, 0, 0},
        {"narrower than a cell", {0, 0, 9, 100}, 10, 10, 12, 12, "TopInside", false, 0, 0, 0, 0},
        {"zero width", {0, 0, 0, 100}, 10, 10, 12, 12, "TopInside", false, 0, 0, 0, 0},
        {"zero pitch", {0, 0, 100, 100}, 10, 10, 0, 12, "TopInside", false, 0, 0, 0, 0},
        {"NaN width", {0, 0, kNaN, 100}, 10, 10, 12, 12, "TopInside", false, 0, 0, 0, 0},
        {"NaN cell", {0, 0, 100, 100}, kNaN, 10, 12, 12, "TopInside", false, 0, 0, 0, 0},
        {"infinite pitch", {0, 0, 100, 100}, 10, 10, kInf, 12, "TopInside", false, 0, 0, 0, 0},
        {"infinite height", {0, 0, 100, kInf}, 10, 10, 12, 12, "TopInside", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CellFit fit = fit_cell_grid(c.rect, c.cw, c.ch, c.px, c.py, c.alignment, c.left);
        EXPECT_EQ(fit.columns, c.columns);
        EXPECT_EQ(fit.rows, c.rows);
        if (c.columns == 0) continue;
        EXPECT_NEAR(fit.origin.x, c.x, 1e-9);
        EXPECT_NEAR(fit.origin.y, c.y, 1e-9);
    }
    const CellFit eight = fit_cell_grid({0, 0, 100, 100}, 10, 10, 12, 12, "TopInside", false);
    EXPECT_DOUBLE_EQ(eight.used_width, 94);
}

namespace {

// Two pages side by side; the right one has a margin box and, with `columns`, two columns of
// 200 with a 12 gutter; `frames` go on the spread.
DocSpec grid_doc(const std::string& grid_pref, const std::string& frames = "",
                 const std::string& page_inner = "") {
    DocSpec spec;
    spec.preferences_inner =
        "<DocumentPreference FacingPages=\"true\"/>"
        "<PasteboardPreference PasteboardMargins=\"72 36\" MinimumSpaceAboveAndBelow=\"36\"/>" +
        grid_pref;
    const std::string margins =
        "<MarginPreference Top=\"40\" Bottom=\"40\" Left=\"18\" Right=\"18\" ColumnCount=\"2\" "
        "ColumnGutter=\"12\"/>";
    spec.spreads.push_back({"s", "1 0 0 1 0 0",
                            page("a", -448, -300, 448, 600,
                                 "<MarginPreference Top=\"0\" Bottom=\"0\" Left=\"0\" Right=\"448\"/>") +
                                page("b", 0, -300, 448, 600, margins + page_inner) + frames,
                            ""});
    return spec;
}

}  // namespace

TEST(GridOverlay, PageBaselineBands) {
    const struct {
        const char* name;
        std::string pref;
        std::size_t bands;
        double start_a, start_b;
    } cases[] = {
        {"defaults: no preference, division 12 from the page top", "", 2, 36 - 300, 36 - 300},
        {"division 0 draws nothing", "<GridPreference BaselineDivision=\"0\"/>", 0, 0, 0},
        {"an infinite division draws nothing", "<GridPreference BaselineDivision=\"1e999\"/>", 0, 0, 0},
        {"an infinite start draws nothing", "<GridPreference BaselineStart=\"-1e999\"/>", 0, 0, 0},
        {"from the margin; page a has an empty margin box",
         "<GridPreference BaselineStart=\"6\" BaselineGridRelativeOption=\"TopOfMarginOfBaselineGridRelativeOption\"/>",
         2, 6 - 300, 6 - 260},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc(grid_doc(c.pref));
        const auto o = grid_overlay(*doc.model, {true, false, false});
        ASSERT_EQ(o.baseline_bands.size(), c.bands);
        if (c.bands == 0) continue;
        EXPECT_EQ(o.baseline_bands[0].owner, "a");
        EXPECT_DOUBLE_EQ(o.baseline_bands[0].start, c.start_a);
        EXPECT_DOUBLE_EQ(o.baseline_bands[1].start, c.start_b);
        EXPECT_DOUBLE_EQ(o.baseline_bands[1].rect.x, 0);
        EXPECT_DOUBLE_EQ(o.baseline_bands[1].rect.width, 448);
        EXPECT_FALSE(o.baseline_bands[1].frame_grid);
        EXPECT_TRUE(o.baseline_bands[1].colour.present);
    }
    // The flag off: no bands, but the header is still read.
    Doc doc(grid_doc("<GridPreference BaselineGridShown=\"true\" GridsInBack=\"false\"/>"));
    const auto o = grid_overlay(*doc.model, {});
    EXPECT_TRUE(o.baseline_bands.empty());
    EXPECT_TRUE(o.preference_present);
    EXPECT_TRUE(o.baseline_grid_shown);
    EXPECT_FALSE(o.grids_in_back);
    EXPECT_EQ(o.grid_colour.red, 211);  // no GridColor: the overlay's own grey
    EXPECT_TRUE(o.grid_colour.present);
    // A GridColor that does not resolve keeps the grey, flagged as not given.
    Doc odd(grid_doc("<GridPreference><Properties><GridColor type=\"enumeration\">NoSuchColour"
                     "</GridColor></Properties></GridPreference>"));
    const auto unresolved = grid_overlay(*odd.model, {});
    EXPECT_EQ(unresolved.grid_colour.green, 211);
    EXPECT_FALSE(unresolved.grid_colour.present);
    Doc red(grid_doc("<GridPreference><Properties><GridColor type=\"enumeration\">Red"
                     "</GridColor></Properties></GridPreference>"));
    const auto given = grid_overlay(*red.model, {});
    EXPECT_TRUE(given.grid_colour.present);
    EXPECT_NE(given.grid_colour.red, given.grid_colour.green);
}

TEST(GridOverlay, FrameBaselineGridsThatCannotBePlacedAreCounted) {
    const std::string frames =
        text_frame("upright", "1 0 0 1 10 10", kCustomBaseline) +
        text_frame("rotated", "0 1 -1 0 10 10", kCustomBaseline) +
        text_frame("off", "1 0 0 1 10 10");
    Doc doc(grid_doc("<GridPreference BaselineDivision=\"0\"/>", frames));
    const auto o = grid_overlay(*doc.model, {true, false, false});
    // No frame band: the rotated frame can never have one, and where an upright frame's grid
    // lies is not known before the story is laid out. The frame without a custom grid is
    // neither drawn nor counted.
    EXPECT_TRUE(o.baseline_bands.empty());
    EXPECT_EQ(o.skipped_frame_baselines, 2);
}

TEST(GridOverlay, PageLayoutGridsFollowColumns) {
    const std::string layout =
        "<LayoutGridDataInformation PointSize=\"10\" CharacterAki=\"0\" LineAki=\"0\" "
        "HorizontalScale=\"100\" VerticalScale=\"100\"/>";
    Doc doc(grid_doc("<CjkGridPreference ColorEveryNthCell=\"0\"/>" + layout));
    const auto o = grid_overlay(*doc.model, {false, true, false});
    EXPECT_TRUE(o.cjk_preference_present);
    // Page a: its margin box is empty, so the whole page (448 x 600) is one area.
    // Page b: two columns of 200, each cut to the margin box (40 .. 560 down).
    ASSERT_EQ(o.cell_grids.size(), 3u);
    EXPECT_EQ(o.cell_grids[0].owner, "a");
    EXPECT_EQ(o.cell_grids[0].columns, 44);
    EXPECT_EQ(o.cell_grids[0].rows, 60);
    for (std::size_t i = 1; i < 3; ++i) {
        const auto& g = o.cell_grids[i];
        EXPECT_EQ(g.owner, "b");
        EXPECT_EQ(g.kind, 0);
        EXPECT_DOUBLE_EQ(g.rect.width, 200);
        EXPECT_DOUBLE_EQ(g.rect.y, -260);
        EXPECT_DOUBLE_EQ(g.rect.height, 520);
        EXPECT_EQ(g.columns, 20);
        EXPECT_EQ(g.rows, 52);
        EXPECT_EQ(g.every_nth, 1);
        EXPECT_EQ(g.source, "LayoutGridDataInformation");
        EXPECT_EQ(g.view, "GridViewEnum");
    }
    EXPECT_DOUBLE_EQ(o.cell_grids[1].rect.x, 18);
    EXPECT_DOUBLE_EQ(o.cell_grids[2].rect.x, 230);
}

TEST(GridOverlay, FrameGrids) {
    const std::string frames = text_frame("plain", "1 0 0 1 10 10", kFrameGrid) +
                               text_frame("wide", "2 0 0 1 10 10", kFrameGrid) +
                               text_frame("rotated", "0 1 -1 0 10 10", kFrameGrid) +
                               text_frame("none", "1 0 0 1 10 10");
    Doc doc(grid_doc("", frames));
    const auto o = grid_overlay(*doc.model, {false, false, true});
    EXPECT_EQ(o.skipped_frame_grids, 1);
    ASSERT_EQ(o.cell_grids.size(), 2u);
    const auto& plain = o.cell_grids[0];
    EXPECT_EQ(plain.owner, "plain");
    EXPECT_EQ(plain.kind, 1);
    EXPECT_EQ(plain.source, "TextFrame");
    // Inset area 190 x 90 at (15, 15): 10-wide cells 12 apart give floor(192 / 12) = 16.
    EXPECT_DOUBLE_EQ(plain.rect.x, 15);
    EXPECT_EQ(plain.columns, 16);
    EXPECT_EQ(plain.rows, 9);
    // TopInside on a right-hand page keeps the cells at the left edge.
    EXPECT_DOUBLE_EQ(plain.origin.x, 15);
    const auto& wide = o.cell_grids[1];
    EXPECT_DOUBLE_EQ(wide.cell_width, 20);
    EXPECT_DOUBLE_EQ(wide.column_pitch, 24);
    EXPECT_DOUBLE_EQ(wide.cell_height, 10);
    EXPECT_EQ(wide.columns, 16);
}

TEST(GridOverlayReal, EveryDocumentWithAllFlags) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real documents";
    const std::size_t opened =
        qv::test::for_each_real_document(dir, [](const std::string&, idml::PackageScene&,
                                                 idml::DocModel& model) {
            const auto o = grid_overlay(model, {true, true, true});
            std::size_t page_bands = 0;
            for (const auto& band : o.baseline_bands) {
                if (band.frame_grid) continue;
                ++page_bands;
                EXPECT_GT(band.increment, 0);
                EXPECT_TRUE(std::isfinite(band.start));
            }
            const double division = idml::read_grid_preference(model).baseline_division;
            EXPECT_EQ(page_bands, division > 0 ? model.pages().size() : 0u) << "one band per page";
            for (const auto& cells : o.cell_grids) {
                EXPECT_GE(cells.columns, 1);
                EXPECT_GE(cells.rows, 1);
            }
            EXPECT_GE(o.skipped_frame_baselines, 0);
        });
    EXPECT_GT(opened, 0u);
}

TEST(GridOverlayReal, PlainPageLayoutGrid) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string path = dir + "/dimelords__idmllib__plain.idml";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no real documents";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(path)).ok);
    idml::DocModel model(&package);
    const auto o = grid_overlay(model, {false, true, false});
    // One A4 page with margins of 36 and its own 12 pt grid (line aki 9): 43 cells of 12 across
    // 523.28, 37 rows 21 apart down 769.89, pushed to the outside (right) edge.
    ASSERT_EQ(o.cell_grids.size(), 1u);
    const auto& g = o.cell_grids[0];
    EXPECT_EQ(g.owner, "ud8");
    EXPECT_EQ(g.source, "Page");
    EXPECT_EQ(g.columns, 43);
    EXPECT_EQ(g.rows, 37);
    EXPECT_DOUBLE_EQ(g.row_pitch, 21);
    EXPECT_NEAR(g.origin.x - g.rect.x, g.rect.width - 43 * 12, 1e-9);
    EXPECT_DOUBLE_EQ(g.origin.y, g.rect.y);
}
