// Pages written without GeometricBounds and ItemTransform: the document's page size, placed
// beside the spine by the spread's page count and binding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/page_geometry.h"
#include "tests/idml/model/model_test_package.h"

namespace fx = qv::test::modelfx;
using fx::Doc;

namespace {

std::string preferences(const std::string& document_preference) {
    return std::string(fx::kDecl) + "<idPkg:Preferences " + fx::kNs + " DOMVersion=\"6.0\">\n\t" +
           document_preference + "\n</idPkg:Preferences>\n";
}

const char* const kLeftToRight =
    "<DocumentPreference PageWidth=\"400\" PageHeight=\"600\" FacingPages=\"true\" "
    "PageBinding=\"LeftToRight\"/>";

std::string bare_pages(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\t\t<Page Self=\"bp" + std::to_string(i) + "\" AppliedMaster=\"m1\"/>\n";
    return out;
}

Doc document(const std::string& document_preference, const std::string& spread_a) {
    return Doc(fx::with(fx::with("Resources/Preferences.xml", preferences(document_preference)),
                        "Spreads/Spread_sa.xml", spread_a));
}

std::vector<double> page_lefts(const idml::SpreadModel& spread) {
    std::vector<double> out;
    for (const idml::PageModel& page : spread.pages()) {
        const idml::Rect r = page.bounds_in(spread);
        EXPECT_DOUBLE_EQ(r.width, 400);
        EXPECT_DOUBLE_EQ(r.y, -300);
        EXPECT_DOUBLE_EQ(r.height, 600);
        out.push_back(r.x);
    }
    return out;
}

}  // namespace

TEST(PageGeometry, BarePagesStandSideBySideFromTheSpine) {
    struct Case {
        const char* name;
        int pages;
        std::string spread_attrs;
        bool right_to_left;
        std::vector<double> lefts;
    };
    const Case cases[] = {
        {"one page right of the spine", 1, " BindingLocation=\"0\"", false, {0}},
        {"a facing pair", 2, " BindingLocation=\"1\"", false, {-400, 0}},
        {"a last left page", 1, " BindingLocation=\"1\"", false, {-400}},
        {"no binding: the spine in the middle", 3, "", false, {-400, 0, 400}},
        {"a binding that is no number", 2, " BindingLocation=\"x\"", false, {-400, 0}},
        {"a binding past the pages", 2, " BindingLocation=\"1e300\"", false, {-800, -400}},
        {"right to left: the first page right of the spine", 2, " BindingLocation=\"1\"", true,
         {0, -400}},
        {"right to left, one page", 1, " BindingLocation=\"0\"", true, {-400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pref =
            c.right_to_left ? "<DocumentPreference PageWidth=\"400\" PageHeight=\"600\" "
                              "PageBinding=\"RightToLeft\"/>"
                            : kLeftToRight;
        Doc doc = document(pref, fx::spread_part("sa", bare_pages(c.pages), c.spread_attrs));
        const idml::SpreadModel spread = doc.model->spreads()[1];
        EXPECT_EQ(page_lefts(spread), c.lefts);
        const idml::BoundsAttr b = spread.pages()[0].geometric_bounds();
        EXPECT_TRUE(b.valid);
        EXPECT_FALSE(b.present);
        EXPECT_EQ(b.top, 0);
        EXPECT_EQ(b.left, 0);
    }
}

// The derived places feed everything that asks a page where it is: sides, items on pages.
TEST(PageGeometry, DerivedPagesCarryTheirItems) {
    Doc doc = document(kLeftToRight,
                       fx::spread_part("sa", bare_pages(2) + fx::item("Oval", "on_right", 10, 10, 20, 20),
                                       " BindingLocation=\"1\""));
    const idml::SpreadModel spread = doc.model->spreads()[1];
    EXPECT_EQ(spread.geometric_side(0), -1);
    EXPECT_EQ(spread.geometric_side(1), 1);
    // Spread B's page comes first in the document, so the right page of A is page 2.
    EXPECT_EQ(idml::item_page(*doc.model, doc.item("on_right")).page_index, 2);
}

// Only a page with neither attribute is derived; the size must come from the preferences.
TEST(PageGeometry, OwnGeometryOrNoPageSizeIsLeftAlone) {
    Doc own = document(kLeftToRight,
                       fx::spread_part("sa", "\t\t<Page Self=\"g\" GeometricBounds=\"0 0 10 20\"/>\n"
                                             "\t\t<Page Self=\"t\" ItemTransform=\"1 0 0 1 5 6\"/>\n"));
    const idml::Rect g = own.item("g").bounds_in(own.model->spreads()[1]);
    EXPECT_EQ(g.x, 0);  // no ItemTransform is the identity, as written
    EXPECT_EQ(g.width, 20);
    EXPECT_EQ(g.height, 10);
    EXPECT_FALSE(own.item("t").geometric_bounds().valid);
    EXPECT_EQ(own.item("t").item_transform().matrix.tx, 5);

    for (const char* pref : {"<DocumentPreference PageWidth=\"400\"/>",
                             "<DocumentPreference PageWidth=\"0\" PageHeight=\"600\"/>",
                             "<DocumentPreference PageWidth=\"nan\" PageHeight=\"600\"/>",
                             "<Other/>"}) {
        SCOPED_TRACE(pref);
        Doc doc = document(pref, fx::spread_part("sa", bare_pages(2), " BindingLocation=\"1\""));
        const idml::PageModel page = doc.model->spreads()[1].pages()[1];
        EXPECT_FALSE(page.geometric_bounds().valid);
        EXPECT_FALSE(page.item_transform().valid);
        EXPECT_EQ(page.bounds_in(doc.model->spreads()[1]).width, 0);
    }
}
