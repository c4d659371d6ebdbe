// Every story of the real documents composed area by area over its frame chain's columns with
// the text engine's measure (each area once more, twice, with a paragraph memo): a stand-in for the story layout driver that turns a story into
// run lists (flattened, resolved, with area fonts, paragraph overrides and list markers) and
// hands each column the text left by the one before. Every story composes, each line starts
// where the one before said the next would, every offset stays inside the text, and an
// overflowing area's overflow offset is where the next area starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/gfx/font_test_config.h"
#include "tests/text/composer/real_story_runs.h"
#include "tests/text/story/real_stories.h"
#include "text/composer/area_composer.h"
#include "text/composer/reuse_tests.h"
#include "text/composer/run_hooks.h"
#include "text/composer/vertical_composer.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

struct Tally {
    std::size_t stories = 0;
    std::size_t areas = 0;
    std::size_t lines = 0;
    std::size_t overflowed = 0;
    std::size_t vertical = 0;
    std::uint64_t memo_hits = 0;
    std::uint64_t composed = 0;  // by the total-fit breaker
    std::uint64_t declined = 0;
};

// One memo for the whole run, as a story layout keeps one.
AreaParaMemo memo_;

// The lines of one area against the area text they came from.
void check_area(const std::string& text, const AreaReflow& r, const std::string& where) {
    // Where the next line must start: the previous line's next start, or after the line feed
    // that ended its paragraph. A drop cap stands before its paragraph's first line.
    std::optional<std::size_t> expected;
    auto follows = [&](std::size_t start) {
        return !expected || start == *expected ||
               (start == *expected + 1 && *expected < text.size() && text[*expected] == '\n');
    };
    for (const AreaTspan& line : r.lines) {
        EXPECT_LE(line.text_start, line.text_end) << where;
        EXPECT_LE(line.text_end, text.size()) << where;
        EXPECT_LE(line.next_start, text.size()) << where;
        EXPECT_LE(line.text_start, line.next_start) << where;
        if (!r.placeholder) {
            EXPECT_TRUE(follows(line.text_start))
                << where << ": line at " << line.text_start << " after " << *expected;
        }
        expected = line.next_start;
    }
    EXPECT_LE(r.overflow_offset, text.size()) << where;
    if (r.overflowed && !r.placeholder) {
        EXPECT_TRUE(follows(r.overflow_offset))
            << where << ": overflow at " << r.overflow_offset << ", expected " << *expected;
    }
    if (!r.overflowed) EXPECT_EQ(r.overflow_offset, text.size()) << where;
}

// Composes one story's text blocks over its chain; each block starts in a fresh area.
void compose_story(idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node,
                   const AreaMeasureFn& measure, Tally& tally) {
    std::optional<qv::test::RealStoryRuns> real =
        qv::test::real_story_runs(model, story, node, measure);
    if (!real) return;
    const idml::StoryFrames& chain = real->chain;
    ++tally.stories;
    std::size_t area = 0;
    for (const qv::test::RealBlock& block : real->blocks) {
        const std::vector<AreaRun>& runs = block.runs;
        std::string text;
        std::vector<std::size_t> run_starts;
        for (const AreaRun& run : runs) {
            run_starts.push_back(text.size());
            text += run.text;
        }
        run_starts.push_back(text.size());
        const std::vector<AreaAttrs> all_attrs = real->attrs_for(block);
        const bool rich = runs_need_rich_composition(runs, all_attrs);
        RunHooks hooks(text, run_starts, runs, measure, rich);

        std::size_t offset = 0;
        while (area < chain.areas.size() && offset < text.size()) {
            const AreaFrame frame = qv::test::positive_frame(chain.areas[area].column);
            AreaAttrs attrs = all_attrs[area];
            attrs.para_override_base +=
                static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + offset, '\n'));
            attrs.continued = offset > 0 && text[offset - 1] != '\n';
            hooks.rebase(offset);
            hooks.drop_widths_before(offset);
            const std::string rest = text.substr(offset);
            const AreaStyleHooks* h = rich ? &hooks : nullptr;
            const AreaReflow r = attrs.vertical
                                     ? reflow_area_vertical(rest, frame, attrs, measure, h)
                                     : reflow_area_horizontal(rest, frame, attrs, measure, h,
                                                              nullptr, nullptr);
            const std::string where = chain.self + " area " + std::to_string(area);
            check_area(rest, r, where);
            if (!attrs.vertical) {
                // Composed twice with one memo: the second time from the memo, and equal.
                const std::uint64_t hits = memo_.hits;
                for (int pass = 0; pass < 2; ++pass) {
                    hooks.rebase(offset);
                    const AreaReflow again =
                        reflow_area_horizontal(rest, frame, attrs, measure, h, nullptr, &memo_);
                    EXPECT_EQ(again, r) << where << " pass " << pass;
                }
                tally.memo_hits += memo_.hits - hits;
            }
            ++tally.areas;
            tally.vertical += attrs.vertical ? 1 : 0;
            tally.lines += r.lines.size();
            tally.composed += r.counters.composed_paragraphs;
            tally.declined += r.counters.declined_paragraphs;
            ++area;
            if (!r.overflowed) break;
            ++tally.overflowed;
            offset += r.overflow_offset;
        }
    }
}

}  // namespace

TEST(AreaComposerReal, EveryStoryComposesOverItsColumns) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    const AreaMeasureFn measure = area_measure_with(&engine);
    Tally tally;
    const bool found = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            (void)story;
            compose_story(model, story, node, measure, tally);
        });
    if (!found) GTEST_SKIP() << "no real documents here";
    EXPECT_GT(tally.stories, 0u);
    EXPECT_GT(tally.lines, tally.areas);
    EXPECT_GT(tally.memo_hits, 0u);
    std::printf("stories %zu, areas %zu (%zu vertical), lines %zu, overflowing areas %zu, "
                "memo hits %llu, paragraphs composed %llu and declined %llu by total fit\n",
                tally.stories, tally.areas, tally.vertical, tally.lines, tally.overflowed,
                static_cast<unsigned long long>(tally.memo_hits),
                static_cast<unsigned long long>(tally.composed),
                static_cast<unsigned long long>(tally.declined));
}

}  // namespace svgscene
