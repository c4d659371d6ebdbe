#include "io/export/render_projection.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

// Pages written without bounds or transform (as older layout programs write them) still give
// the render a page of the document's size at its place in the spread.
TEST(RenderProjection, PagesWithoutGeometryHaveTheDocumentsPageSize) {
    const std::string prefs = std::string(fx::kDecl) + "<idPkg:Preferences " + fx::kNs +
                              "><DocumentPreference PageWidth=\"400\" PageHeight=\"600\" "
                              "FacingPages=\"true\"/></idPkg:Preferences>";
    const std::string spread = fx::spread_part(
        "sa", "<Page Self=\"left\" AppliedMaster=\"m1\"/><Page Self=\"right\" AppliedMaster=\"m1\"/>",
        " BindingLocation=\"1\"");
    fx::Doc doc(fx::with(fx::with("Resources/Preferences.xml", prefs), "Spreads/Spread_sa.xml", spread));
    const std::vector<qv::render_cli::RenderPage> pages = qv::render_cli::page_chrome(*doc.model);
    ASSERT_EQ(pages.size(), 3u);  // spread B's page first
    struct Expected {
        const char* self;
        double x;
    };
    const Expected expected[] = {{"left", -400}, {"right", 0}};
    for (int i = 0; i < 2; ++i) {
        const qv::render_cli::RenderPage& page = pages[std::size_t(i + 1)];
        EXPECT_EQ(page.pageSelf, expected[i].self);
        EXPECT_DOUBLE_EQ(page.x, expected[i].x);
        EXPECT_DOUBLE_EQ(page.y, -300);
        EXPECT_DOUBLE_EQ(page.w, 400);
        EXPECT_DOUBLE_EQ(page.h, 600);
    }
}

}  // namespace
