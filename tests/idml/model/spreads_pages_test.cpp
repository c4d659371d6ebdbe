#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "idml/model/governing_master_page.h"
#include "idml/package/package_scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using fx::Doc;
using fx::with;

namespace {

std::vector<std::string> selfs_of(const std::vector<idml::PageModel>& pages) {
    std::vector<std::string> out;
    for (const auto& p : pages) out.push_back(p.attr("Self"));
    return out;
}

}  // namespace

TEST(Spreads, ComeInDesignmapOrderLeavingOutUnusableReferences) {
    Doc doc;
    const auto spreads = doc.model->spreads();
    ASSERT_EQ(spreads.size(), 2u);  // the Quarantined, src-less and missing ones are left out
    EXPECT_EQ(spreads[0].attr("Self"), "sb");
    EXPECT_EQ(spreads[1].attr("Self"), "sa");
    EXPECT_EQ(spreads[0].element_name(), "Spread");
    EXPECT_EQ(selfs_of(doc.model->pages()), (std::vector<std::string>{"pb1", "pa1", "pa2"}));
    ASSERT_EQ(doc.model->master_spreads().size(), 1u);
    EXPECT_EQ(selfs_of(doc.model->master_spreads()[0].pages()),
              (std::vector<std::string>{"mp1", "mp2"}));
    const auto layers = doc.model->layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1].attr("Name"), "Layer 2");
}

TEST(Spreads, BareSpreadRootIsTheHandle) {
    Doc doc(with("Spreads/Spread_sa.xml",
                 std::string(fx::kDecl) + "<Spread Self=\"sa\">" + fx::page("pa1", 0) + "</Spread>"));
    const auto spreads = doc.model->spreads();
    ASSERT_EQ(spreads.size(), 2u);
    EXPECT_EQ(spreads[1].node(),
              svgscene::Node::first_element_child(doc.model->root(spreads[1].part)));
    EXPECT_EQ(selfs_of(spreads[1].pages()), (std::vector<std::string>{"pa1"}));
}

TEST(Spreads, DesignmapWithoutRootElementMeansNoPages) {
    Doc doc(with("designmap.xml", std::string(fx::kDecl) + "<!-- no document -->\n"));
    EXPECT_TRUE(doc.model->spreads().empty());
    EXPECT_TRUE(doc.model->layers().empty());
    EXPECT_EQ(doc.model->page_index(doc.item("pa1")), -1);
}

TEST(PageTable, PositionsAndSectionNames) {
    Doc doc(with("designmap.xml",
                 fx::designmap("\t<Section Self=\"s1\" PageStart=\"pa1\" SectionPrefix=\"A-\" "
                               "IncludeSectionPrefix=\"true\" ContinueNumbering=\"false\" "
                               "PageNumberStart=\"4\"><Properties><PageNumberStyle "
                               "type=\"enumeration\">UpperRoman</PageNumberStyle></Properties>"
                               "</Section>\n")));
    idml::DocModel& m = *doc.model;
    EXPECT_EQ(m.page_index(doc.item("pb1")), 0);
    EXPECT_EQ(m.page_index(doc.item("pa1")), 1);
    EXPECT_EQ(m.page_index(doc.item("pa2")), 2);
    EXPECT_EQ(m.page_name(doc.item("pb1")), "1");
    EXPECT_EQ(m.page_name(doc.item("pa1")), "A-IV");
    EXPECT_EQ(m.page_name(doc.item("pa2")), "A-V");
    EXPECT_EQ(m.page_table.numbers, (std::vector<std::int32_t>{1, 4, 5}));
    // Master pages, invalid handles and handles of nothing are not in the table.
    EXPECT_EQ(m.page_index(doc.item("mp1")), -1);
    EXPECT_EQ(m.page_index(idml::PageItemModel{}), -1);
    EXPECT_EQ(m.page_name(idml::PageItemModel{}), "");
}

TEST(PageSides, ByGeometry) {
    Doc doc;
    const auto spreads = doc.model->spreads();
    EXPECT_EQ(spreads[1].geometric_side(0), -1);
    EXPECT_EQ(spreads[1].geometric_side(1), 1);
    EXPECT_EQ(spreads[1].geometric_side(2), 0);
    EXPECT_EQ(spreads[0].geometric_side(0), 0);  // one page
    EXPECT_EQ(idml::SpreadModel{}.page_side(0), 0);
    Doc zero(with("Spreads/Spread_sa.xml",
                  fx::spread_part("sa", fx::page("pa1", -612, 0) + fx::page("pa2", 0))));
    EXPECT_EQ(zero.model->spreads()[1].geometric_side(0), 0);
}

TEST(PageSides, ByBindingLocationSaturatingHugeNumbers) {
    struct Case {
        const char* location;
        std::vector<std::int32_t> sides;
    };
    const Case cases[] = {
        {"1", {-1, 1, 1}},
        {"abc", {-1, 0, 1}},         // geometry decides
        {"", {-1, 0, 1}},
        {"1e300", {-1, -1, -1}},     // once undefined in the integer cast
        {"-1e300", {1, 1, 1}},
        {"2.9", {-1, -1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        Doc doc(with("Spreads/Spread_sa.xml",
                     fx::spread_part("sa", fx::page("p1", -918) + fx::page("p2", -306) +
                                               fx::page("p3", 306),
                                     std::string(" BindingLocation=\"") + c.location + "\"")));
        const auto spread = doc.model->spreads()[1];
        for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(spread.binding_side(i), c.sides[i]) << i;
        EXPECT_EQ(spread.binding_side(3), 0);
        EXPECT_EQ(spread.binding_side_mirrored(0, true), -c.sides[0]);
    }
}

TEST(Masters, AppliedMastersAndTheirPages) {
    Doc doc;
    const auto spread = doc.model->spreads()[1];
    const idml::PageModel pa1(doc.item("pa1"));
    const idml::MasterSpreadModel master = pa1.applied_master();
    ASSERT_TRUE(master.resolves());
    EXPECT_EQ(master.attr("Self"), "m1");
    EXPECT_EQ(spread.applied_master(), master);
    EXPECT_EQ(master.page_for_side(1, 0, true).attr("Self"), "mp2");
    EXPECT_EQ(master.page_for_side(-1, 1, true).attr("Self"), "mp1");
    EXPECT_EQ(master.page_for_side(1, 5, false).attr("Self"), "mp2");
    EXPECT_EQ(master.page_for_side(0, 0, true).attr("Self"), "mp1");
    EXPECT_EQ(master.page_for(spread, 1, true).attr("Self"), "mp2");
    EXPECT_EQ(master.page_for_binding(spread, 1, true).attr("Self"), "mp2");
    EXPECT_FALSE(idml::MasterSpreadModel{}.page_for_side(1, 0, true).resolves());

    Doc rtl(with("Resources/Preferences.xml",
                 std::string(fx::kDecl) + "<idPkg:Preferences><DocumentPreference "
                                          "PageBinding=\"RightToLeft\"/></idPkg:Preferences>"));
    EXPECT_TRUE(rtl.model->right_to_left_binding());
    const auto rtl_spread = rtl.model->spreads()[1];
    const idml::MasterSpreadModel rtl_master = rtl_spread.applied_master();
    EXPECT_EQ(rtl_master.page_for_binding(rtl_spread, 1, true).attr("Self"), "mp1");

    // The same answers under the names the text layer asks them by.
    EXPECT_EQ(idml::governing_master_page(master, spread, 1, true).attr("Self"), "mp2");
    EXPECT_EQ(idml::governing_master_page(rtl_master, rtl_spread, 1, true).attr("Self"), "mp1");
    EXPECT_EQ(idml::governing_master_page(master, spread, 7, false).attr("Self"), "mp2");
    EXPECT_EQ(idml::parent_master_page(master, master, 0, true).attr("Self"), "mp1");
    EXPECT_EQ(idml::parent_master_page(master, master, 1, true).attr("Self"), "mp2");
    EXPECT_FALSE(idml::governing_master_page({}, spread, 0, true).resolves());
}

TEST(ItemPage, CentreOfThePathOnItsOwnSpreadsPages) {
    Doc doc;
    idml::DocModel& m = *doc.model;
    EXPECT_EQ(idml::item_page(m, doc.item("tf1")).page_index, 1);  // through two groups
    EXPECT_EQ(idml::item_page(m, doc.item("ov1")).page_index, 0);
    EXPECT_EQ(idml::item_page(m, doc.item("paste")).page_index, -1);  // on the pasteboard
    const idml::ItemPage master = idml::item_page(m, doc.item("mr1"));
    EXPECT_TRUE(master.on_master);
    EXPECT_EQ(master.master_name, "A-Master");
    EXPECT_EQ(master.master_prefix, "A");
    EXPECT_EQ(master.page_index, -1);
    EXPECT_EQ(idml::item_page(m, idml::PageItemModel{}).page_index, -1);
    // Spread B's page lies where spread A's right page lies: an item of A must not land on B.
    Doc edge(with("Spreads/Spread_sa.xml",
                  fx::spread_part("sa", fx::page("pa1", -612) + fx::page("pa2", 0) +
                                            fx::item("Rectangle", "edge", -10, 0, 10, 10) +
                                            fx::item("Rectangle", "right", 100, 0, 110, 10))));
    EXPECT_EQ(idml::item_page(*edge.model, edge.item("edge")).page_index, 1);  // first of two
    EXPECT_EQ(idml::item_page(*edge.model, edge.item("right")).page_index, 2);
}

TEST(DocumentPreferences, ReadWithDefaults) {
    Doc doc;
    EXPECT_TRUE(doc.model->facing_pages());  // found below a wrapper element
    EXPECT_FALSE(doc.model->right_to_left_binding());
    const idml::PasteboardPref pb = doc.model->pasteboard_preference();
    EXPECT_TRUE(pb.present);
    EXPECT_EQ(pb.margin_x, 72);
    EXPECT_EQ(pb.margin_y, 36);
    EXPECT_EQ(pb.minimum_space, 18);
    EXPECT_EQ(doc.model->page_item_default("FillColor"), std::optional<std::string>("Color/Paper"));
    EXPECT_EQ(doc.model->page_item_default("StrokeColor"), std::nullopt);

    Doc three(with("Resources/Preferences.xml",
                   std::string(fx::kDecl) + "<P><PasteboardPreference PasteboardMargins=\"1 2 3\"/>"
                                            "<DocumentPreference PageBinding=\"righttoleft\"/></P>"));
    EXPECT_TRUE(three.model->pasteboard_preference().present);
    EXPECT_EQ(three.model->pasteboard_preference().margin_x, -1);
    EXPECT_EQ(three.model->pasteboard_preference().margin_y, -1);
    EXPECT_FALSE(three.model->right_to_left_binding());
    EXPECT_FALSE(three.model->facing_pages());

    auto parts = fx::default_parts();
    parts.erase("Resources/Preferences.xml");
    Doc none(parts);
    EXPECT_FALSE(none.model->pasteboard_preference().present);
    EXPECT_FALSE(none.model->facing_pages());
    EXPECT_EQ(none.model->preference("DocumentPreference"), nullptr);
}

TEST(MarginPreference, ColumnCountIsClampedToTheInterfaceRange) {
    struct Case {
        const char* count;
        std::int32_t read;
    };
    // "1e12" was undefined in the integer cast and "2e9" asked for two billion columns.
    const Case cases[] = {{"3", 3},  {"2.7", 2}, {"0", 1},       {"-5", 1},  {"1e12", 40},
                          {"2e9", 40}, {"41", 40}, {"nan", 1},   {"abc", 1}, {"-1e300", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto doc = svgscene::parse_document(std::string("<MarginPreference ColumnCount=\"") +
                                            c.count + "\" ColumnGutter=\"12\"/>");
        const auto info = idml::read_margin_preference(*svgscene::Node::first_element_child(&doc.root));
        EXPECT_EQ(info.column_count, c.read);
        EXPECT_EQ(info.column_ranges(300).size(), static_cast<std::size_t>(c.read));
    }
    idml::MarginPreferenceInfo by_hand;
    by_hand.column_count = 2000000000;
    EXPECT_EQ(by_hand.column_ranges(300).size(), 40u);
}

TEST(MarginPreference, ColumnRangesComputedOrTaken) {
    idml::MarginPreferenceInfo m;
    m.column_count = 3;
    m.column_gutter = 12;
    bool computed = false;
    using Ranges = std::vector<std::pair<double, double>>;
    EXPECT_EQ(m.column_ranges(300, &computed), (Ranges{{0, 92}, {104, 196}, {208, 300}}));
    EXPECT_TRUE(computed);
    m.columns_positions = "0 90 100 190 200 300";
    EXPECT_EQ(m.column_ranges(300, &computed), (Ranges{{0, 90}, {100, 190}, {200, 300}}));
    EXPECT_FALSE(computed);
    m.columns_positions = "0 90 100 190 200";
    EXPECT_EQ(m.column_ranges(300, &computed).front(), (std::pair<double, double>{0, 92}));
    EXPECT_TRUE(computed);
    m.column_count = 0;
    m.columns_positions.clear();
    EXPECT_EQ(m.column_ranges(300), (Ranges{{0, 300}}));
}

TEST(MarginPreference, PageReaderDefaults) {
    Doc doc(with("Spreads/Spread_sb.xml",
                 fx::spread_part("sb", "\t\t<Page Self=\"pb1\"><MarginPreference Top=\"36\" "
                                       "ColumnCount=\"2\" ColumnDirection=\"Horizontal\" "
                                       "ColumnsPositions=\"0 10 20 30\"/></Page>\n")));
    const auto info = doc.item("pb1").margin_preference();
    EXPECT_TRUE(info.present);
    EXPECT_EQ(info.top, 36);
    EXPECT_EQ(info.column_count, 2);
    EXPECT_EQ(info.column_direction, "Horizontal");
    EXPECT_EQ(info.columns_positions, "0 10 20 30");
    const auto none = doc.item("pa1").margin_preference();
    EXPECT_FALSE(none.present);
    EXPECT_EQ(none.column_count, 1);
}
