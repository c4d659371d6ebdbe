// Master-spread wrap placement and page sides: sides of facing and single pages, a page near
// the spread's centre, the placement matrix composed through master page, MasterPageTransform,
// page and spread, and the refusals for singular transforms and missing masters.
#include <gtest/gtest.h>

#include "idml/model/wrap_master_placement.h"
#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

std::string master(const std::string& second_page_transform = "1 0 0 1 0 -396") {
    return std::string(fx::kDecl) + "<idPkg:MasterSpread " + fx::kNs +
           " DOMVersion=\"19.0\">\n\t<MasterSpread Self=\"m1\" Name=\"A-Master\" NamePrefix=\"A\" "
           "ItemTransform=\"1 0 0 1 0 50\">\n" + fx::page("mp1", -612) +
           "\t\t<Page Self=\"mp2\" GeometricBounds=\"0 0 792 612\" ItemTransform=\"" +
           second_page_transform + "\"/>\n\t</MasterSpread>\n</idPkg:MasterSpread>\n";
}

std::map<std::string, std::string> parts(const std::string& m = master()) {
    auto p = fx::with("Spreads/Spread_sa.xml",
                      fx::spread_part("sa", fx::page("pa1", -612) + fx::page("pa2", 0) +
                                                "\t\t<Page Self=\"pnone\" GeometricBounds=\"0 -5 10 5\"/>\n"));
    p = fx::with(p, "Spreads/Spread_sb.xml",
                 "<?xml version=\"1.0\"?><idPkg:Spread " + std::string(fx::kNs) +
                     "><Spread Self=\"sb\" ItemTransform=\"1 0 0 1 1000 0\">" +
                     fx::page("pb1", 0, 612, " MasterPageTransform=\"1 0 0 1 7 0\"") +
                     fx::page("pc1", 0, 612, " MasterPageTransform=\"0 0 0 0 0 0\"") +
                     "</Spread></idPkg:Spread>");
    return fx::with(p, "MasterSpreads/MasterSpread_m1.xml", m);
}

}  // namespace

TEST(MasterWrapPlacement, PageSides) {
    fx::Doc doc(parts());
    const idml::SpreadModel sa(doc.item("sa"));
    const auto sides = idml::spread_page_sides(sa);
    ASSERT_EQ(sides.size(), 3u);
    EXPECT_EQ(sides[0].side, 1);   // left of the spine
    EXPECT_EQ(sides[1].side, -1);  // right of it
    EXPECT_EQ(sides[2].side, 0);   // a page at the spread's centre
    EXPECT_DOUBLE_EQ(sides[0].rect.x, -612);
    EXPECT_DOUBLE_EQ(sides[0].rect.y, -396);
    // One page, even beside a second one that falls on it: a single page is 0.
    fx::Doc one(fx::with("Spreads/Spread_sa.xml", fx::spread_part("sa", fx::page("pa1", 0))));
    const auto single = idml::spread_page_sides(idml::SpreadModel(one.item("sa")));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].side, 0);
}

TEST(MasterWrapPlacement, MatrixRunsThroughMasterPageAndPage) {
    fx::Doc doc(parts());
    const idml::SpreadModel sb(doc.item("sb"));
    const idml::MasterWrapPlacement place =
        idml::master_wrap_placement(sb, idml::PageModel(doc.item("pb1")), 0, true);
    ASSERT_TRUE(place.valid);
    // inverse(master spread: +50 y), inverse(master page mp1: -612, -396), MasterPageTransform
    // (+7 x), page (0, -396), spread (+1000 x).
    const idml::PathCoord origin = idml::map_point(place.matrix, {0, 0});
    EXPECT_DOUBLE_EQ(origin.x, 612 + 7 + 1000);
    EXPECT_DOUBLE_EQ(origin.y, -50 + 396 - 396);
    EXPECT_DOUBLE_EQ(place.page_rect.x, 1000);
    EXPECT_DOUBLE_EQ(place.page_rect.width, 612);

    // A singular MasterPageTransform, a missing master, an unresolvable page: not valid.
    EXPECT_FALSE(idml::master_wrap_placement(sb, idml::PageModel(doc.item("pc1")), 1, true).valid);
    const idml::SpreadModel sa(doc.item("sa"));
    EXPECT_FALSE(idml::master_wrap_placement(sa, idml::PageModel(doc.item("pnone")), 2, true).valid);
    EXPECT_FALSE(idml::master_wrap_placement(sa, idml::PageModel(), 0, true).valid);
    const idml::MasterWrapPlacement right =
        idml::master_wrap_placement(sa, idml::PageModel(doc.item("pa2")), 1, true);
    ASSERT_TRUE(right.valid);
    EXPECT_EQ(right.side, -1);
}

TEST(MasterWrapPlacement, SingularMasterPageIsRefused) {
    fx::Doc doc(parts(master("0 0 0 0 0 0")));
    const idml::SpreadModel sa(doc.item("sa"));
    // The right-hand document page takes the right-hand master page, whose transform is singular.
    EXPECT_FALSE(idml::master_wrap_placement(sa, idml::PageModel(doc.item("pa2")), 1, true).valid);
    EXPECT_TRUE(idml::master_wrap_placement(sa, idml::PageModel(doc.item("pa1")), 0, true).valid);
}
