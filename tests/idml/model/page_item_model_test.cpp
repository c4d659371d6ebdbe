#include "idml/model/page_item_model.h"

#include <gtest/gtest.h>

#include "idml/model/doc_model.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using fx::Doc;
using fx::with;

namespace {

std::vector<std::string> names_of(const std::vector<idml::PageItemModel>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.element_name());
    return out;
}

bool near(const idml::Rect& r, double x, double y, double w, double h) {
    return std::abs(r.x - x) < 1e-9 && std::abs(r.y - y) < 1e-9 && std::abs(r.width - w) < 1e-9 &&
           std::abs(r.height - h) < 1e-9;
}

}  // namespace

TEST(PageItemModel, InvalidHandleGivesEmptyResults) {
    const idml::PageItemModel none;
    EXPECT_EQ(none.node(), nullptr);
    EXPECT_EQ(none.attr("Self"), "");
    EXPECT_FALSE(none.attr_opt("Self").has_value());
    EXPECT_EQ(none.kind(), idml::kUnknownItem);
    EXPECT_TRUE(none.child_items().empty());
    EXPECT_FALSE(none.first_child_item().resolves());
    const idml::Mat2x3 m = none.transform_to_spread();
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.tx, 0);
    EXPECT_TRUE(near(none.spread_bounds(), 0, 0, 0, 0));
    EXPECT_TRUE(near(none.graphic_bounds(), 0, 0, 0, 0));
    EXPECT_FALSE(none.layer().resolves());
    EXPECT_FALSE(none.frame_fitting().present);
    EXPECT_EQ(none.part_path(), "");
}

TEST(PageItemModel, HandleOfARemovedElementResolvesToNothing) {
    Doc doc;
    const idml::PageItemModel oval = doc.item("ov1");
    ASSERT_TRUE(oval.resolves());
    EXPECT_EQ(oval.part_path(), "Spreads/Spread_sb.xml");
    ASSERT_TRUE(doc.commit([&](idml::PackageTransaction& t) { t.remove_node(oval.part, oval.node_id); }));
    EXPECT_FALSE(oval.resolves());
    EXPECT_EQ(oval.attr("Self"), "");
}

TEST(PageItemModel, KindsAndElementNames) {
    const std::pair<const char*, std::int32_t> kinds[] = {
        {"Rectangle", 0}, {"Oval", 1},  {"Polygon", 2}, {"GraphicLine", 3}, {"TextFrame", 4},
        {"Group", 5},     {"EPS", 6},   {"ImportedPage", 6}, {"SVG", 7}, {"rectangle", 7}};
    for (const auto& [name, kind] : kinds) EXPECT_EQ(idml::item_kind_of(name), kind) << name;
    EXPECT_EQ(idml::item_kind_name(6), "Image");
    EXPECT_EQ(idml::item_kind_name(9), "Unknown");
    EXPECT_TRUE(idml::is_page_item_element("EPSText"));
    EXPECT_TRUE(idml::is_page_item_element("Button"));
    EXPECT_FALSE(idml::is_page_item_element("SVG"));
    EXPECT_TRUE(idml::is_placed_graphic_name("SVG"));
    EXPECT_FALSE(idml::is_placed_graphic_name("Properties"));
}

TEST(PageItemModel, ChildItemsAndPlacedGraphic) {
    Doc doc(with("Spreads/Spread_sb.xml",
                 fx::spread_part("sb", "<Group Self=\"g\"><Properties/><TextWrapPreference/>"
                                       "<Rectangle Self=\"r\"><Properties/><TextWrapPreference/>"
                                       "<SVG Self=\"svg\"/></Rectangle><TextFrame Self=\"t\"/>"
                                       "<Button Self=\"b\"/><EPSText Self=\"e\"/>"
                                       "<FrameFittingOption/></Group>")));
    EXPECT_EQ(names_of(doc.item("g").child_items()),
              (std::vector<std::string>{"Rectangle", "TextFrame", "Button", "EPSText"}));
    EXPECT_EQ(doc.item("r").first_child_item().element_name(), "SVG");
}

TEST(PageItemModel, MalformedMatrixAndBoundsReadAsPresentNotValid) {
    Doc doc(with("Spreads/Spread_sb.xml",
                 fx::spread_part("sb", "<Rectangle Self=\"r\" ItemTransform=\"1 0 0 1 5\" "
                                       "GeometricBounds=\"1 2 3\"/><Oval Self=\"o\" "
                                       "GeometricBounds=\"1 2 3 4 5\"/>")));
    const idml::MatrixAttr m = doc.item("r").item_transform();
    EXPECT_TRUE(m.present);
    EXPECT_FALSE(m.valid);
    EXPECT_EQ(m.matrix.a, 1);
    EXPECT_EQ(m.matrix.tx, 0);
    const idml::BoundsAttr b = doc.item("r").geometric_bounds();
    EXPECT_TRUE(b.present);
    EXPECT_FALSE(b.valid);
    EXPECT_EQ(b.right, 0);
    EXPECT_FALSE(doc.item("o").geometric_bounds().valid);
    EXPECT_FALSE(doc.item("o").master_page_transform().present);
}

TEST(PageItemModel, TransformToSpreadThroughNestedGroups) {
    Doc doc;
    const idml::Mat2x3 m = doc.item("tf1").transform_to_spread();
    // The frame's own matrix, then the inner group's, the outer group's and the spread's.
    const idml::PathCoord p = idml::map_point(m, {0, 0});
    EXPECT_DOUBLE_EQ(p.x, (0 - 300 + 5) * 2 + 10);
    EXPECT_DOUBLE_EQ(p.y, (0 - 100) * 2 + 20);
    EXPECT_DOUBLE_EQ(m.a, 2);
    // A page: its own rectangle in the spread; through the spread, on the pasteboard.
    EXPECT_TRUE(near(doc.item("pa1").spread_bounds(), -612, -396, 612, 792));
    EXPECT_TRUE(near(doc.item("pa1").bounds_in(doc.model->spreads()[1]), -612, -396, 612, 792));
}

TEST(PageItemModel, GraphicBoundsAndPaths) {
    Doc doc(with("Spreads/Spread_sb.xml",
                 fx::spread_part("sb", "<Rectangle Self=\"r\" ItemTransform=\"1 0 0 1 100 0\">"
                                       "<Properties><GraphicBounds Left=\"10\" Top=\"5\" "
                                       "Right=\"110\" Bottom=\"55\"/><PathGeometry>"
                                       "<GeometryPathType PathOpen=\"true\"><PathPointArray>"
                                       "<PathPointType Anchor=\"10 20\"/></PathPointArray>"
                                       "</GeometryPathType></PathGeometry></Properties>"
                                       "</Rectangle><Oval Self=\"o\"><Properties><GraphicBounds "
                                       "Left=\"10\" Top=\"5\" Right=\"110\"/></Properties></Oval>")));
    EXPECT_TRUE(near(doc.item("r").graphic_bounds(), 10, 5, 100, 50));
    EXPECT_TRUE(near(doc.item("o").graphic_bounds(), 0, 0, 0, 0));
    const idml::PathGeometry own = doc.item("r").path_geometry();
    ASSERT_EQ(own.point_count(), 1u);
    EXPECT_TRUE(own.open[0]);
    EXPECT_EQ(own.subpaths[0][0].left.x, 10);  // no LeftDirection: the anchor
    const idml::PathGeometry parent = doc.item("r").path_geometry_in_parent();
    EXPECT_EQ(parent.subpaths[0][0].anchor.x, 110);
    EXPECT_EQ(parent.subpaths[0][0].right.x, 110);
    EXPECT_EQ(parent.subpaths[0][0].anchor_text, "10 20");
}

TEST(PageItemModel, LayerAndOverrides) {
    Doc doc(with("Spreads/Spread_sb.xml",
                 fx::spread_part("sb", "<Page Self=\"pb1\" OverrideList=\"A pb1 C n\tD\"/>"
                                       "<Oval Self=\"o\" ItemLayer=\"n\"/>"
                                       "<Oval Self=\"q\" ItemLayer=\"nope\"/>")));
    EXPECT_EQ(doc.item("tf1").layer().attr("Name"), "Layer 2");
    EXPECT_FALSE(doc.item("o").layer().resolves());
    EXPECT_FALSE(doc.item("q").layer().resolves());
    const idml::PageItemModel page = doc.item("pb1");
    EXPECT_EQ(page.override_for("C"), "n");
    EXPECT_EQ(page.override_for("D"), "");
    EXPECT_EQ(page.override_for(""), "");
    EXPECT_EQ(page.overridden_master_items(), (std::set<std::string>{"A", "C"}));
    EXPECT_EQ(idml::join_token_pairs({{"A", "B"}, {"", ""}, {"C", ""}}), "A B C");
    EXPECT_EQ(idml::parse_token_pairs("  x\r\n y  z ").size(), 2u);
}

TEST(PageItemModel, FrameFittingOwnOrFromTheObjectStyle) {
    auto parts = with("Spreads/Spread_sb.xml",
                      fx::spread_part("sb", "<Rectangle Self=\"own\"><FrameFittingOption "
                                            "AutoFit=\"true\" LeftCrop=\"2.5\" TopCrop=\"x\" "
                                            "FittingAlignment=\"CenterAnchor\"/></Rectangle>"
                                            "<Rectangle Self=\"styled\" AppliedObjectStyle=\"ObjectStyle/F\"/>"
                                            "<Rectangle Self=\"plain\" AppliedObjectStyle=\"n\"/>"));
    parts = with(parts, "Resources/Styles.xml",
                 fx::styles("<ObjectStyle Self=\"ObjectStyle/F\" EnableFrameFittingOptions=\"true\">"
                            "<FrameFittingOption RightCrop=\"4\"/></ObjectStyle>"));
    Doc doc(parts);
    const idml::FrameFitting own = doc.item("own").frame_fitting();
    EXPECT_TRUE(own.present);
    EXPECT_TRUE(own.auto_fit);
    EXPECT_EQ(own.left_crop, 2.5);
    EXPECT_EQ(own.top_crop, 0);
    EXPECT_EQ(own.fitting_alignment, "CenterAnchor");
    const idml::FrameFitting styled = doc.item("styled").frame_fitting();
    EXPECT_TRUE(styled.present);
    EXPECT_EQ(styled.right_crop, 4);
    EXPECT_FALSE(doc.item("plain").frame_fitting().present);
}

TEST(PageItemModel, SectionPageNumberStart) {
    Doc doc(with("designmap.xml",
                 fx::designmap("<Section Self=\"s1\" PageNumberStart=\"7.9\"/>"
                               "<Section Self=\"s2\" PageNumberStart=\"1e300\"/>"
                               "<Section Self=\"s3\" PageNumberStart=\"seven\"/>")));
    EXPECT_EQ(doc.item("s1").page_number_start(), std::optional<std::int32_t>(7));
    EXPECT_EQ(doc.item("s2").page_number_start(), std::optional<std::int32_t>(INT32_MAX));
    EXPECT_EQ(doc.item("s3").page_number_start(), std::nullopt);
}
