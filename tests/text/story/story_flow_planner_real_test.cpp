// The story flow planner over every story of the real documents: each gets an answer or one of
// the refusals, and the footnote story of the test document is refused as such.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/text/story/real_stories.h"
#include "text/story/story_flow_planner.h"

namespace {

double half_em_per_byte(const std::string& text, const svgscene::AreaFont& font) {
    return static_cast<double>(text.size()) * font.size * 0.5;
}

}  // namespace

TEST(StoryFlowPlannerReal, EveryStoryGetsAnAnswer) {
    const svgscene::AreaMeasureFn measure = half_em_per_byte;
    std::size_t answered = 0;
    const bool found = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node&) {
            const idml::proxy::StoryFlowPlan plan =
                idml::proxy::plan_story_flow(model, story, measure, 300, 400, 50);
            if (plan.ok) {
                ++answered;
                EXPECT_GE(plan.added_cells, 0);
                EXPECT_LE(plan.added_cells, 50);
                if (plan.capped) EXPECT_EQ(plan.added_cells, 50);
                return;
            }
            // One of the refusals, or a broken thread's own message.
            EXPECT_FALSE(plan.message.empty());
            EXPECT_EQ(plan.added_cells, 0);
        });
    if (!found) GTEST_SKIP() << "no real documents here";
    EXPECT_GT(answered, 0u);
}

TEST(StoryFlowPlannerReal, TheFootnoteStoryOfTheTestDocumentIsRefused) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string file = dir + "/transpect__idml2xml__testdokument.idml";
    if (dir.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "no real documents here";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(file)).ok);
    idml::DocModel model(&package);
    const svgscene::AreaMeasureFn measure = half_em_per_byte;
    std::size_t footnote_refusals = 0;
    std::size_t answered = 0;
    for (const idml::StoryModel& story : model.stories()) {
        const auto plan = idml::proxy::plan_story_flow(model, story, measure, 300, 400, 50);
        if (plan.ok) ++answered;
        if (!plan.ok && plan.message == "the story calls footnotes") ++footnote_refusals;
    }
    EXPECT_EQ(footnote_refusals, 1u);
    EXPECT_GT(answered, 0u);
}
