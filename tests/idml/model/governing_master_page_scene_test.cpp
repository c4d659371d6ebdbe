// The master page that governs a page, by side or by index, over spread elements.
#include "idml/model/governing_master_page_scene.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"

namespace idml {
namespace {

const svgscene::Node& first_element(const svgscene::Document& doc) {
    for (const svgscene::Node& c : doc.root.children)
        if (c.is_element()) return c;
    return doc.root;
}

std::string self_of(const svgscene::Node* page) { return page ? page->attr("Self") : "null"; }

TEST(GoverningMasterPage, BySideOrByIndex) {
    const svgscene::Document master = svgscene::parse_document(
        "<MasterSpread BindingLocation='1'><Page Self='mL'/><Page Self='mR'/></MasterSpread>");
    const svgscene::Document one = svgscene::parse_document(
        "<MasterSpread><Page Self='only'/></MasterSpread>");
    const svgscene::Document facing = svgscene::parse_document(
        "<Spread BindingLocation='1'><Page Self='a'/><Page Self='b'/></Spread>");
    const svgscene::Document first = svgscene::parse_document(  // a right-hand first page
        "<Spread BindingLocation='0'><Page Self='p1'/></Spread>");
    const svgscene::Document geometry = svgscene::parse_document(
        "<Spread><Page Self='g' GeometricBounds='0 0 792 612' "
        "ItemTransform='1 0 0 1 -612 -396'/></Spread>");
    const svgscene::Document silent =
        svgscene::parse_document("<Spread><Page Self='s'/><Page Self='t'/><Page/></Spread>");
    const svgscene::Node& m = first_element(master);

    EXPECT_EQ(self_of(governing_master_page(m, first_element(facing), 0, true)), "mL");
    EXPECT_EQ(self_of(governing_master_page(m, first_element(facing), 1, true)), "mR");
    EXPECT_EQ(self_of(governing_master_page(m, first_element(first), 0, true)), "mR");
    EXPECT_EQ(self_of(governing_master_page(m, first_element(first), 0, false)), "mL");
    EXPECT_EQ(self_of(governing_master_page(m, first_element(first), 0, true, true)), "mR")
        << "binding sides flip on both spreads alike";
    EXPECT_EQ(self_of(governing_master_page(m, first_element(geometry), 0, true, true)), "mR")
        << "a page left of the spine takes the master's left page, which right to left is "
           "the one after the binding";
    EXPECT_EQ(self_of(governing_master_page(m, first_element(geometry), 0, true)), "mL");
    EXPECT_EQ(self_of(governing_master_page(m, first_element(silent), 2, true)), "mR")
        << "no side: same index, clamped to the master's last page";
    EXPECT_EQ(self_of(governing_master_page(first_element(one), first_element(first), 0, true)),
              "only");
    EXPECT_EQ(self_of(parent_master_page(first_element(one), m, 1, true)), "only");
    EXPECT_EQ(self_of(parent_master_page(m, m, 1, true)), "mR");
    const svgscene::Document empty = svgscene::parse_document("<MasterSpread/>");
    EXPECT_EQ(governing_master_page(first_element(empty), first_element(facing), 0, true),
              nullptr);
}

}  // namespace
}  // namespace idml
