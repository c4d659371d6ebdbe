// List markers of a real document: the transpect test document's story u396 holds a numbered
// list that restarts and then continues, and bullet lists set locally and through a style.
#include <gtest/gtest.h>

#include <filesystem>

#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"
#include "text/story/character_attrs.h"
#include "text/story/flat_blocks.h"
#include "text/story/list_markers.h"

TEST(ListMarkersReal, NumberedAndBulletParagraphsOfTheTestDocument) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string path = dir + "/transpect__idml2xml__testdokument.idml";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no real IDML files here";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(path)).ok);
    idml::DocModel model(&package);
    const idml::StoryModel story = model.story_by_self("u396");
    ASSERT_NE(story.node(), nullptr);

    std::vector<idml::proxy::ResolvedParaAttrs> paragraphs;
    std::vector<idml::proxy::StoryRun> runs;
    idml::StoryLedger ledger;
    for (const auto& block : idml::proxy::text_detail::flatten_blocks(*story.node(), ledger)) {
        for (const auto& paragraph : block.paragraphs) {
            const idml::PartNodeRef para{story.part, paragraph.paragraph_range};
            const idml::PartNodeRef first = paragraph.runs.empty()
                                                ? idml::PartNodeRef{}
                                                : idml::PartNodeRef{story.part,
                                                                    paragraph.runs[0].character_range};
            paragraphs.push_back(idml::proxy::resolve_para_attrs(model, para, first, 12));
            paragraphs.back().continues_after_table = paragraph.continues_after_table;
            for (const auto& run : paragraph.runs) {
                idml::proxy::StoryRun r;
                r.paragraph = paragraphs.size() - 1;
                r.attrs = idml::proxy::resolve_text_attrs_with_preferences(
                    model, para, {story.part, run.character_range});
                runs.push_back(std::move(r));
            }
        }
    }
    int calls = 0;
    const svgscene::AreaMeasure width = [&](const std::string& text, const svgscene::AreaFont& f) {
        ++calls;
        return static_cast<double>(text.size()) * f.size / 2;
    };
    idml::proxy::build_list_markers(model, paragraphs, runs, width);

    std::vector<std::int32_t> numbers;
    std::size_t bullets = 0;
    for (const auto& p : paragraphs) {
        const bool bullet = idml::proxy::is_bullet_list(p.list.BulletsAndNumberingListType);
        const bool numbered = idml::proxy::is_numbered_list(p.list.BulletsAndNumberingListType);
        if (!bullet && !numbered) {
            EXPECT_FALSE(p.list_marker);
            continue;
        }
        ASSERT_TRUE(p.list_marker);
        EXPECT_GT(p.marker_width, 0);
        EXPECT_EQ(p.list_marker->text.find('\t'), std::string::npos);
        if (numbered) {
            numbers.push_back(p.list_marker->number);
            EXPECT_EQ(p.list_marker->text, std::to_string(p.list_marker->number) + ".");
            EXPECT_TRUE(p.list_marker->has_tab);
        } else {
            ++bullets;
            EXPECT_EQ(p.list_marker->number, 0);
        }
    }
    // The numbered list restarts at 1 and goes on from there.
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers[0], 1);
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
    EXPECT_GE(bullets, 2u);
    EXPECT_EQ(calls, static_cast<int>(numbers.size() + bullets));
}
