// Real stories composed through the run-list composer, one call per text block over the rest of
// the story's frame chain: every area starts where the one before stopped, all offsets stay
// inside the text. And a story made by repeating the paragraphs of a real document past 200 KB
// composes the same with 0 and 8 helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include "idml/package/package_scene.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"
#include "tests/text/composer/real_story_runs.h"
#include "tests/text/story/real_stories.h"
#include "tests/text/composer/helper_count.h"
#include "text/composer/compose_helpers.h"
#include "text/composer/run_list_composer.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

using qv::test::HelperCount;

// Areas follow each other: each starts where the previous one stopped (or stays put when a
// start rule left it empty), and every line lies inside the text its area was given.
void check_areas(const AreaRunsReflow& r, const std::string& where) {
    std::uint64_t expected = r.areas.empty() ? 0 : r.areas.front().start;
    for (std::size_t i = 0; i < r.areas.size(); ++i) {
        const auto& a = r.areas[i];
        EXPECT_EQ(a.start, expected) << where << " area " << i;
        EXPECT_LE(a.start + a.available, r.text.size()) << where;
        for (const AreaTspan& line : a.reflow.lines) {
            EXPECT_LE(line.text_end, a.available) << where << " area " << i;
            EXPECT_LE(line.next_start, a.available) << where << " area " << i;
        }
        expected = a.start + std::min(a.available, a.reflow.overflow_offset);
    }
}

}  // namespace

TEST(RunListReal, EveryStoryComposesThroughTheRunListComposer) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    const AreaMeasureFn measure = area_measure_with(&engine);
    std::size_t stories = 0, areas = 0, lines = 0;
    const bool found = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            auto real = qv::test::real_story_runs(model, story, node, measure);
            if (!real) return;
            ++stories;
            std::vector<AreaFrame> frames;
            for (const idml::StoryFrameArea& a : real->chain.areas)
                frames.push_back(qv::test::positive_frame(a.column));
            std::size_t area = 0;
            for (const qv::test::RealBlock& block : real->blocks) {
                if (area >= frames.size()) break;
                std::vector<AreaAttrs> attrs = real->attrs_for(block);
                const std::vector<AreaFrame> rest_frames(frames.begin() + static_cast<long>(area),
                                                         frames.end());
                attrs.erase(attrs.begin(), attrs.begin() + static_cast<long>(area));
                const AreaRunsReflow r =
                    reflow_area_runs(block.runs, rest_frames, attrs, measure, nullptr, {});
                check_areas(r, real->chain.self);
                for (const auto& a : r.areas) lines += a.reflow.lines.size();
                // The next block begins after the last area that took text.
                std::size_t used = 0;
                for (std::size_t i = 0; i < r.areas.size(); ++i)
                    if (std::min(r.areas[i].available, r.areas[i].reflow.overflow_offset) > 0)
                        used = i + 1;
                areas += used;
                area += std::max<std::size_t>(used, 1);
            }
        });
    if (!found) GTEST_SKIP() << "no real documents here";
    EXPECT_GT(stories, 0u);
    EXPECT_GT(lines, areas);
    std::printf("stories %zu, areas %zu, lines %zu\n", stories, areas, lines);
}

TEST(RunListReal, RepeatedRealParagraphsComposeAlikeWithHelpers) {
    const std::string dir = qv::test::real_idml_dir();
    const std::filesystem::path file =
        std::filesystem::path(dir) / "transpect__idml2xml__testdokument.idml";
    if (dir.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "no test document here";
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    const AreaMeasureFn measure = area_measure_with(&engine);
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(file.string())).ok);
    idml::DocModel model(&package);

    // The longest horizontal block of the document, repeated past 200 KB with its overrides.
    std::vector<AreaRun> runs;
    std::vector<AreaAttrs> attrs;
    std::size_t best = 0;
    for (const idml::StoryModel& story : model.stories()) {
        const svgscene::Node* node = story.node();
        if (!node) continue;
        auto real = qv::test::real_story_runs(model, story, *node, measure);
        if (!real || real->chain.vertical) continue;
        for (const qv::test::RealBlock& block : real->blocks) {
            std::size_t bytes = 0;
            for (const AreaRun& r : block.runs) bytes += r.text.size();
            if (bytes <= best) continue;
            best = bytes;
            runs = block.runs;
            attrs = real->attrs_for(block);
        }
    }
    ASSERT_GT(best, 0u);
    const auto overrides_of_block = attrs.front().shared_para_overrides;
    const std::uint64_t base = attrs.front().para_override_base;
    std::size_t paragraphs = 1;
    for (const AreaRun& r : runs) paragraphs += static_cast<std::size_t>(std::count(r.text.begin(), r.text.end(), '\n'));
    std::vector<AreaRun> story;
    auto overrides = std::make_shared<std::vector<AreaParaOverride>>();
    std::size_t total = 0;
    while (total < 200'000) {
        if (!story.empty()) story.back().text += '\n';
        for (const AreaRun& r : runs) {
            story.push_back(r);
            total += r.text.size() + 1;
        }
        for (std::size_t p = 0; p < paragraphs; ++p) {
            const std::size_t at = base + p;
            overrides->push_back(overrides_of_block && at < overrides_of_block->size()
                                     ? (*overrides_of_block)[at]
                                     : AreaParaOverride{});
        }
    }
    AreaAttrs area = attrs.front();
    area.shared_para_overrides = overrides;
    area.para_override_base = 0;
    const std::vector<AreaAttrs> all(400, area);
    const std::vector<AreaFrame> frames(400, AreaFrame{36, 36, 240, 360});

    AreaRunsReflow alone;
    {
        const HelperCount none(0);
        alone = reflow_area_runs(story, frames, all, measure, nullptr, {});
    }
    ASSERT_GT(alone.text.size(), 200'000u);
    const HelperCount eight(8);
    const AreaRunsReflow with = reflow_area_runs(story, frames, all, measure, nullptr, {});
    EXPECT_TRUE(with == alone);
    std::size_t used = 0;
    for (const auto& a : alone.areas) used += std::min(a.available, a.reflow.overflow_offset) > 0;
    EXPECT_GT(used, 20u);
    std::printf("%zu bytes over %zu areas\n", alone.text.size(), used);
}

}  // namespace svgscene
