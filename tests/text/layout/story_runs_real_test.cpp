// Story runs resolution over every story of the real documents: the runs spell the flattened
// text, one paragraph record per paragraph, and the memo answers exactly what a resolution
// without it gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"
#include "text/layout/story_layout.h"
#include "text/layout/story_runs.h"
#include "text/story/style_memo.h"

TEST(StoryRunsReal, RunsSpellTheTextAndTheMemoChangesNothing) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty() || !std::filesystem::is_directory(dir)) GTEST_SKIP() << "no real IDML files";
    std::size_t stories = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".idml") continue;
        const std::string name = entry.path().filename().string();
        idml::PackageScene package;
        if (!package.load(qv::test::read_file(entry.path().string())).ok) continue;
        idml::DocModel model(&package);
        for (const idml::StoryModel& story : model.stories()) {
            if (!story.node()) continue;
            ++stories;
            idml::StoryLedger ledger;
            const auto blocks = idml::proxy::text_detail::flatten_blocks(*story.node(), ledger);
            idml::proxy::StoryLayout with_memo;
            idml::proxy::StoryLayout without;
            std::vector<idml::proxy::ResolvedParaAttrs> paragraphs_a, paragraphs_b;
            std::vector<idml::proxy::StoryRun> runs_a, runs_b;
            const idml::proxy::StyleMemoScope scope(model, story.part);
            for (const auto& block : blocks) {
                if (block.is_table) continue;
                const std::size_t first_run = runs_a.size();
                idml::proxy::resolve_story_runs(model, story.part, block.paragraphs,
                                                paragraphs_a.size(), paragraphs_a, runs_a,
                                                &with_memo, true, nullptr);
                idml::proxy::resolve_story_runs(model, story.part, block.paragraphs,
                                                paragraphs_b.size(), paragraphs_b, runs_b, &without,
                                                false, nullptr);
                std::string text;
                for (std::size_t r = first_run; r < runs_a.size(); ++r) text += runs_a[r].text;
                EXPECT_EQ(text, idml::proxy::text_detail::block_text(block))
                    << name << " " << story.attr("Self");
            }
            ASSERT_EQ(runs_a.size(), runs_b.size()) << name;
            ASSERT_EQ(paragraphs_a.size(), paragraphs_b.size()) << name;
            for (std::size_t r = 0; r < runs_a.size(); ++r) {
                EXPECT_EQ(runs_a[r].text, runs_b[r].text) << name;
                EXPECT_TRUE(runs_a[r].attrs.same_run_attrs(runs_b[r].attrs))
                    << name << " " << story.attr("Self") << " run " << r;
                EXPECT_LT(runs_a[r].paragraph, paragraphs_a.size()) << name;
            }
            for (std::size_t p = 0; p < paragraphs_a.size(); ++p) {
                EXPECT_EQ(paragraphs_a[p].justification, paragraphs_b[p].justification) << name;
                EXPECT_EQ(paragraphs_a[p].leading, paragraphs_b[p].leading) << name;
            }
            EXPECT_EQ(with_memo.attr_lookups, without.attr_lookups) << name;
            EXPECT_LE(with_memo.text_attr_misses, without.text_attr_misses) << name;
            EXPECT_EQ(without.text_attr_misses + without.paragraph_attr_misses,
                      without.attr_lookups)
                << name;
        }
    }
    EXPECT_GT(stories, 0u);
}
