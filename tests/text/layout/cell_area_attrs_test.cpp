// Cell area attributes: what every area takes from the caller and from its frame, the page
// parity and ordinal of page-start breaks, the document's hyphenation exceptions in every area,
// and the frame caches that must follow every edit.
#include "text/layout/cell_area_attrs.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"
#include "text/composer/first_baseline.h"
#include "text/layout/frame_caches.h"
#include "text/story/style_memo.h"

namespace fx = qv::test::modelfx;
using idml::proxy::LayoutCell;

namespace {

// Spread sa: pages pa1 (x -612 to 0) and pa2 (0 to 612), a text frame centred on its vertical
// justification with text wrap ignored, and a plain one.
struct CellDoc {
    fx::Doc doc;
    CellDoc(const std::string& designmap_extra = "")
        : doc(fx::with(
              fx::with(fx::default_parts(), "designmap.xml", fx::designmap(designmap_extra)),
              "Spreads/Spread_sa.xml",
              fx::spread_part("sa", fx::page("pa1", -612) + fx::page("pa2", 0) +
                                        fx::item("TextFrame", "tfc", 0, 0, 100, 50, "1 0 0 1 10 10",
                                                 "<TextFramePreference VerticalJustification="
                                                 "\"CenterAlign\" IgnoreWrap=\"true\" "
                                                 "FirstBaselineOffset=\"LeadingOffset\"/>") +
                                        fx::item("TextFrame", "tfp", 0, 0, 100, 50)))) {}

    LayoutCell cell(const std::string& frame, double centre_x, std::uint32_t column = 0) {
        LayoutCell c;
        c.frame_ref = doc.model->find_self(frame);
        c.column = column;
        c.width = 100;
        c.height = 50;
        c.spread_bounds = {centre_x - 50, -25, 100, 50};
        return c;
    }

    std::vector<svgscene::AreaAttrs> build(
        const std::vector<LayoutCell>& cells,
        const std::vector<idml::proxy::ResolvedParaAttrs>& paras, bool top_aligned = false,
        idml::proxy::FirstBaselineStats* stats = nullptr, const svgscene::AreaFont& font = {},
        std::shared_ptr<const idml::proxy::HyphenExceptions> exceptions = nullptr) {
        std::vector<svgscene::AreaAttrs> out(3);  // emptied first
        std::uint64_t wrapped = 0;
        const std::vector<std::uint8_t> flags = {1, 0};
        idml::proxy::build_cell_area_attrs(*doc.model, cells, paras, top_aligned, nullptr,
                                           exceptions, font, out, wrapped, &flags, stats, true,
                                           false, nullptr, nullptr);
        EXPECT_EQ(wrapped, 0u);
        return out;
    }
};

idml::proxy::ResolvedParaAttrs paragraph(const std::string& justification = "LeftAlign",
                                         const std::string& start = "Anywhere") {
    idml::proxy::ResolvedParaAttrs p;
    p.justification = justification;
    p.start_paragraph = start;
    return p;
}

}  // namespace

TEST(CellAreaAttrs, CallerValuesAndFrameOptions) {
    CellDoc d;
    idml::proxy::FirstBaselineStats stats;
    svgscene::AreaFont zero;
    zero.size = 0;
    const auto areas =
        d.build({d.cell("tfc", 300, 0), d.cell("tfp", 300, 1), d.cell("tfp", 300, 2)},
                {paragraph("CenterAlign")}, false, &stats, zero);
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].leading, 14.4);  // a size of 0 counts as 12
    EXPECT_EQ(areas[0].align, "c");
    EXPECT_TRUE(areas[0].vertical);
    EXPECT_FALSE(areas[0].vertical_rl);
    EXPECT_TRUE(areas[0].has_tab_interval);
    EXPECT_EQ(areas[0].tab_interval, 36);
    EXPECT_EQ(areas[0].valign, "center");
    EXPECT_EQ(areas[1].valign, "top");
    EXPECT_EQ(areas[0].first_baseline, svgscene::parse_first_baseline_model("leading"));
    EXPECT_TRUE(areas[0].first_column);
    EXPECT_FALSE(areas[1].first_column);
    // Cell flags: as given, 1 beyond the list.
    EXPECT_TRUE(areas[0].flag_b);
    EXPECT_FALSE(areas[1].flag_b);
    EXPECT_TRUE(areas[2].flag_b);
    // No page-start paragraph: no parity or ordinal.
    EXPECT_EQ(areas[0].value_a, 0u);
    EXPECT_EQ(areas[0].value_b, 0u);
    EXPECT_EQ(stats.ignoring_wrap, 1u);
    EXPECT_EQ(stats.with_model, 3u);  // an empty offset reads as the ascent model

    // Top-aligned areas compose from the top whatever the frame says; no paragraph gives "l".
    const auto top = d.build({d.cell("tfc", 300)}, {}, true);
    EXPECT_EQ(top[0].valign, "top");
    EXPECT_EQ(top[0].align, "l");
    svgscene::AreaFont big;
    big.size = 10;
    EXPECT_EQ(d.build({d.cell("tfp", 300)}, {}, false, nullptr, big)[0].leading, 12);
}

TEST(CellAreaAttrs, PageParityReadsOnlyTheLastDigit) {
    const std::vector<std::pair<std::string, std::uint32_t>> cases = {
        {"1", 1},
        {"12", 2},
        {"0", 2},
        {"", 0},
        {"iv", 0},
        {"A-3", 0},
        {"3 ", 0},
        // Far beyond any integer type: parity needs no number.
        {"123456789012345678901234567891", 1},
        {"99999999999999999999", 1},
        {"00000000000000000000000000000000000000000000000000000000000000000000000000000008", 2},
    };
    for (const auto& [name, parity] : cases)
        EXPECT_EQ(idml::proxy::page_parity(name), parity) << name;
}

TEST(CellAreaAttrs, PageStartBreaksGetTheParityAndOrdinalOfTheCellsPage) {
    CellDoc d;
    const std::string pa1 = d.doc.model->page_name(d.doc.item("pa1"));
    const std::string pa2 = d.doc.model->page_name(d.doc.item("pa2"));
    for (const char* start : {"NextPage", "NextOddPage", "NextEvenPage"}) {
        // On pa2, on pa1, and exactly on the edge between them: the first page in spread order.
        const auto areas = d.build({d.cell("tfp", 300), d.cell("tfp", -300), d.cell("tfp", 0)},
                                   {paragraph(), paragraph("LeftAlign", start)});
        ASSERT_EQ(areas.size(), 3u);
        EXPECT_EQ(areas[0].value_a, idml::proxy::page_parity(pa2)) << start;
        EXPECT_EQ(areas[1].value_a, idml::proxy::page_parity(pa1)) << start;
        EXPECT_EQ(areas[0].value_b, areas[1].value_b + 1) << start;
        EXPECT_GT(areas[1].value_b, 1u) << "spread sb comes first";
        EXPECT_EQ(areas[2].value_b, areas[1].value_b) << start;
    }
    // A break note speaks for the paragraph as well.
    idml::proxy::ResolvedParaAttrs noted = paragraph();
    noted.break_note = "NextPage";
    EXPECT_NE(d.build({d.cell("tfp", 300)}, {noted})[0].value_b, 0u);
    // A cell off every page gets none.
    EXPECT_EQ(d.build({d.cell("tfp", 5000)}, {noted})[0].value_b, 0u);
    EXPECT_FALSE(idml::proxy::page_under_cell(*d.doc.model, d.cell("tfp", 5000)).node());
    EXPECT_EQ(idml::proxy::page_under_cell(*d.doc.model, d.cell("tfp", 0)).attr("Self"), "pa1");
}

TEST(CellAreaAttrs, EveryAreaSharesTheDocumentsHyphenationExceptions) {
    // "ta~ble" contradicts the patterns, which would break "table" as "ta-ble" nowhere else.
    CellDoc d(
        "\t<HyphenationException Self=\"he\" Name=\"English: USA\" "
        "AddedExceptions=\"ta~ble\"/>\n");
    const auto exceptions = idml::proxy::read_hyphen_exceptions(*d.doc.model);
    ASSERT_TRUE(exceptions);
    const auto areas = d.build({d.cell("tfc", 300), d.cell("tfp", 300)}, {paragraph()}, false,
                               nullptr, {}, exceptions);
    for (const svgscene::AreaAttrs& a : areas) {
        ASSERT_EQ(a.hyphen_exceptions, exceptions);
        EXPECT_EQ(a.hyphen_exceptions->at("table"), (std::vector<std::size_t>{2}));
    }
}

// The frame caches live in a memo kept across edits: an edit, committed or still inside its
// transaction, must never be answered from before it.
TEST(CellAreaAttrs, FrameCachesFollowEveryEdit) {
    CellDoc d;
    idml::proxy::StyleMemo kept;
    const idml::proxy::DesignatedMemoSwap lend(&kept);
    const idml::PartNodeRef frame = d.doc.model->find_self("tfc");
    const idml::PartNodeRef preference{frame.part,
                                       d.doc.model->resolve(frame)->children.back().nid};
    const auto valign = [&] {
        const idml::proxy::StyleMemoScope scope(*d.doc.model, 0);
        return idml::proxy::cached_frame_options(*d.doc.model, frame).vertical_justification;
    };
    ASSERT_EQ(valign(), "CenterAlign");
    EXPECT_FALSE(kept.frame_options.entries.empty());

    idml::PackageTransaction open = d.doc.package.begin("inside");
    open.set_attr(frame.part, preference.node, "VerticalJustification", std::string("BottomAlign"));
    EXPECT_EQ(valign(), "BottomAlign");  // the open transaction's edit shows
    ASSERT_TRUE(d.doc.package.commit(open));
    EXPECT_EQ(valign(), "BottomAlign");
    ASSERT_TRUE(d.doc.package.undo());
    EXPECT_EQ(valign(), "CenterAlign");
    ASSERT_TRUE(d.doc.package.redo());
    EXPECT_EQ(valign(), "BottomAlign");
    const idml::Rect bounds = idml::proxy::cached_path_bounds(*d.doc.model, frame);
    EXPECT_EQ(bounds.width, 100);
}
