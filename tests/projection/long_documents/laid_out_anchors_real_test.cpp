// testdokument laid out for real: its hyperlink and cross-reference sources, its bookmarks'
// destinations and its page-number variable resolve through the lists the layout gathered.
#include <gtest/gtest.h>

#include <filesystem>

#include "idml/package/package_scene.h"
#include "projection/long_documents/anchor_locations.h"
#include "projection/spreads/proxy_projector.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(LaidOutAnchorsReal, TestdokumentResolvesThroughItsLayouts) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string path = dir + "/transpect__idml2xml__testdokument.idml";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no real documents";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(path)).ok);
    idml::DocModel model(&package);
    idml::proxy::ProxyProjector projector{idml::proxy::ProjectOptions{}};
    projector.ensure_text_layouts(model);

    // Every source has its span in its story's layout; those of the contents page (story uae6,
    // not overset) lie on that page.
    const std::vector<idml::proxy::HyperlinkLocation> links = projector.hyperlink_locations(model);
    ASSERT_EQ(links.size(), 10u);
    std::string anchor_folio;
    for (const idml::proxy::HyperlinkLocation& h : links) {
        SCOPED_TRACE(h.id);
        EXPECT_LT(h.begin, h.end);
        if (h.story == "uae6") {
            EXPECT_EQ(h.sourceKind, "HyperlinkTextSource");
            EXPECT_GE(h.page, 0);
            EXPECT_FALSE(h.folio.empty());
        }
        if (h.id == "uc7b") {
            // The cross-reference finds the paragraph "Anker" on its laid-out page.
            EXPECT_EQ(h.sourceKind, "CrossReferenceSource");
            EXPECT_EQ(h.destKind, "ParagraphDestination");
            EXPECT_GE(h.destPage, 0);
            EXPECT_EQ(h.dest, "Page " + h.destFolio);
            anchor_folio = h.destFolio;
        }
    }
    ASSERT_FALSE(anchor_folio.empty());

    for (const idml::proxy::BookmarkLocation& b : projector.bookmark_locations(model)) {
        EXPECT_EQ(b.status, "ok") << b.id;
        EXPECT_GE(b.page, 0) << b.id;
    }

    // The page-number variable inside the cross-reference shows the destination's page, not the
    // 7 the file stored.
    const idml::proxy::StoryLayout* story = projector.story_layout("u396");
    ASSERT_NE(story, nullptr);
    ASSERT_EQ(story->text_variables.size(), 1u);
    const idml::proxy::TextVariableMark& variable = story->text_variables[0];
    EXPECT_EQ(variable.self, "uc7f");
    EXPECT_EQ(variable.result_text, "7");
    EXPECT_EQ(projector.text_variable_text_at(model, "u396", variable.offset), anchor_folio);
    EXPECT_NE(anchor_folio, "7");
}

}  // namespace
