// Paragraph preparation on helper threads never changes the layout: a generated story well past
// the preparation threshold composes member for member the same with 0, 2 and 8 helpers, with
// two compositions at once, with a measure that fails on helper threads, and paused and
// continued; the threshold itself; the reservation of helpers over live preparers; and stop()
// returning while other compositions hold the helpers back.
#include "text/composer/paragraph_preparer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/text/composer/helper_count.h"
#include "text/composer/compose_helpers.h"
#include "text/composer/paragraph_verify.h"
#include "text/composer/run_list_composer.h"

using namespace svgscene;

namespace {

// Half an em per byte; safe on any thread.
const AreaMeasureFn kMeasure = [](const std::string& text, const AreaFont& font) {
    return static_cast<double>(text.size()) * font.size * 0.5;
};

using qv::test::HelperCount;

// A story of `bytes` or more: long justified and hyphenated paragraphs, some with tabs or list
// markers, and forced breaks to the next frame and the next (odd) page; frames of two columns,
// one per page.
struct Story {
    std::vector<AreaRun> runs;
    std::vector<AreaFrame> frames;
    std::vector<AreaAttrs> attrs;

    explicit Story(std::size_t bytes, std::uint32_t seed = 7) {
        std::uint32_t state = seed;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        static const char* const kWords[] = {"composition", "the", "paragraph", "of", "helpers",
                                             "interchangeable", "line", "a", "justification",
                                             "typesetting", "and", "hyphenation", "areas"};
        auto overrides = std::make_shared<std::vector<AreaParaOverride>>();
        std::string text;
        AreaFont plain;
        plain.size = 10;
        AreaFont bold = plain;
        bold.weight = "bold";
        std::size_t total = 0;
        for (std::size_t p = 0; total < bytes; ++p) {
            AreaParaOverride o;
            o.align = p % 3 == 0 ? "l" : "jl";
            o.hyphenate = p % 2 == 0;
            if (p % 23 == 22) {
                o.break_before = true;
                o.break_kind = 2;
            } else if (p % 41 == 40) {
                o.break_before = true;
                o.break_kind = 3;
                o.page_parity = 1;
            }
            std::string para;
            if (p % 17 == 5) {
                o.tab_stops = std::vector<AreaTabStop>{{60, 0, ".", ""}, {140, 2, ".", "."}};
                para = "item\tvalue\t42 ";
            }
            if (p % 13 == 3) o.list_marker = AreaListMarker{"1.", 12, true, "l"};
            const std::size_t words = 20 + next() % 180;
            for (std::size_t w = 0; w < words; ++w) {
                if (w) para += ' ';
                para += kWords[next() % std::size(kWords)];
            }
            overrides->push_back(o);
            text += para;
            total += para.size();
            if (total < bytes) {
                text += '\n';
                ++total;
            }
            // Every few paragraphs a run of another font, so the story composes run by run.
            if (p % 7 == 6) {
                AreaRun r;
                r.text = std::move(text);
                r.font = runs.size() % 2 ? bold : plain;
                runs.push_back(std::move(r));
                text.clear();
            }
        }
        if (!text.empty()) {
            AreaRun r;
            r.text = std::move(text);
            r.font = plain;
            runs.push_back(std::move(r));
        }
        for (std::size_t i = 0; i < 240; ++i) {
            frames.push_back({i % 2 ? 230.0 : 10.0, 10, 200, 300});
            AreaAttrs a;
            a.font = plain;
            a.leading = 12;
            a.first_column = i % 2 == 0;
            const auto page = static_cast<std::uint32_t>(i / 2 + 1);
            a.value_b = page;
            a.value_a = page % 2 ? 1 : 2;
            a.shared_para_overrides = overrides;
            attrs.push_back(std::move(a));
        }
    }

    [[nodiscard]] AreaRunsReflow compose(const AreaRunsOptions* options = nullptr,
                                         const AreaMeasureFn& measure = kMeasure) const {
        return reflow_area_runs(runs, frames, attrs, measure, options, {});
    }
};

const Story& big_story() {
    static const Story story(200'000);
    return story;
}

}  // namespace

TEST(ParagraphPreparer, HelpersNeverChangeTheLayout) {
    const Story& story = big_story();
    AreaRunsReflow alone;
    {
        const HelperCount none(0);
        alone = story.compose();
    }
    ASSERT_GT(alone.text.size(), 200'000u);
    ASSERT_GT(alone.areas.size(), 60u);
    ASSERT_FALSE(alone.overset);
    std::size_t emptied = 0;
    for (const auto& a : alone.areas) emptied += a.available == 0 ? 1 : 0;
    EXPECT_GT(emptied, 0u) << "the story's forced breaks empty some columns";
    for (const std::uint32_t helpers : {2u, 8u}) {
        const HelperCount count(helpers);
        const AreaRunsReflow with = story.compose();
        EXPECT_TRUE(with == alone) << helpers << " helpers";
        std::printf("%u helpers: prepared taken %llu refused %llu, areas taken %llu\n", helpers,
                    static_cast<unsigned long long>(prepared_counts().taken.load()),
                    static_cast<unsigned long long>(prepared_counts().refused.load()),
                    static_cast<unsigned long long>(prepared_counts().areas_taken.load()));
    }
    {
        // With a paragraph memo shared by the walk and the helpers, twice (the second time
        // from the memo), and swept between.
        const HelperCount count(8);
        auto memo = std::make_shared<AreaParaMemo>();
        const ThreadParaMemoScope scope(memo);
        EXPECT_TRUE(story.compose() == alone);
        memo_sweep(*memo);
        EXPECT_TRUE(story.compose() == alone);
    }
    EXPECT_EQ(prep_helpers_in_use().load(), 0) << "every reservation given back";
}

TEST(ParagraphPreparer, VerifiedPreparedParagraphsAgree) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("OVRA_PREPARED_VERIFY", "1", 1);
            set_compose_helper_count(8);
            const AreaRunsReflow r = big_story().compose();
            std::fprintf(stderr, "verified %llu differed %llu areas %zu\n",
                         static_cast<unsigned long long>(prepared_counts().verified.load()),
                         static_cast<unsigned long long>(prepared_counts().differed.load()),
                         r.areas.size());
            std::exit(prepared_counts().differed.load() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "verified [0-9]+ differed 0");
}

TEST(ParagraphPreparer, ThresholdOfRemainingText) {
    const HelperCount count(2);
    for (const std::size_t bytes : {std::size_t{65'535}, std::size_t{65'536}}) {
        AreaRun run;
        run.text = std::string(bytes, 'x');
        for (std::size_t i = 100; i < bytes; i += 101) run.text[i] = i % 3 ? ' ' : '\n';
        const std::vector<AreaRun> runs{run};
        const std::vector<AreaFrame> frames(4, AreaFrame{0, 0, 200, 300});
        const std::vector<AreaAttrs> attrs(4);
        AreaRunsSession session;
        AreaRunsOptions pause;
        pause.stop_hook = [](std::size_t i) { return i == 1; };
        pause.preparer_slot = &session;
        const AreaRunsReflow r = reflow_area_runs(runs, frames, attrs, kMeasure, &pause, {});
        EXPECT_TRUE(r.stopped_by_request);
        if (bytes < kMinParallelTextBytes) {
            EXPECT_EQ(session.preparer, nullptr) << bytes;
        } else {
            ASSERT_NE(session.preparer, nullptr) << bytes;
            EXPECT_EQ(session.preparer->helpers_started(), 2u) << "left running by the pause";
            session.preparer->stop();
        }
    }
}

TEST(ParagraphPreparer, ReservationsAndConcurrentCompositions) {
    const Story& story = big_story();
    const HelperCount count(2);
    {
        // A live preparer holds both helpers: the next one gets none, and is not consulted.
        auto first = std::make_shared<ParagraphPreparer>(
            story.compose().text, std::vector<std::uint64_t>{0}, story.runs, false, kMeasure,
            story.frames, story.attrs, 0, 0, 2, nullptr);
        EXPECT_EQ(first->helpers_started(), 2u);
        ParagraphPreparer second(std::string(70'000, 'y'), {0}, story.runs, false, kMeasure,
                                 story.frames, story.attrs, 0, 0, 2, nullptr);
        EXPECT_EQ(second.helpers_started(), 0u);
        first->stop();
        EXPECT_EQ(first->helpers_started(), 0u);
        first->stop();  // a second stop changes nothing
    }
    EXPECT_EQ(prep_helpers_in_use().load(), 0);

    // Two compositions at once equal their sequential results.
    const Story other(120'000, 99);
    AreaRunsReflow a0, b0;
    {
        const HelperCount none(0);
        a0 = story.compose();
        b0 = other.compose();
    }
    AreaRunsReflow a, b;
    std::thread t([&] { b = other.compose(); });
    a = story.compose();
    t.join();
    EXPECT_TRUE(a == a0);
    EXPECT_TRUE(b == b0);
}

TEST(ParagraphPreparer, StopReturnsWhileOtherCompositionsRun) {
    const Story& story = big_story();
    const std::string text = story.compose().text;
    // Three compositions "running": helper 1 of 2 backs off, waiting for room.
    RunningComposition x, y, z;
    ParagraphPreparer preparer(text, std::vector<std::uint64_t>{0}, story.runs, false, kMeasure,
                               story.frames, story.attrs, 0, 0, 2, nullptr);
    EXPECT_EQ(preparer.helpers_started(), 2u);
    preparer.stop();  // hangs (the test's timeout) when a backing-off helper ignores the stop
    EXPECT_EQ(preparer.helpers_started(), 0u);
}

TEST(ParagraphPreparer, MeasureFailingOnHelpersKeepsTheLines) {
    const Story& story = big_story();
    AreaRunsReflow alone;
    {
        const HelperCount none(0);
        alone = story.compose();
    }
    const std::thread::id composer = std::this_thread::get_id();
    const AreaMeasureFn failing = [composer](const std::string& text, const AreaFont& font) {
        if (std::this_thread::get_id() != composer) throw std::runtime_error("no measure here");
        return kMeasure(text, font);
    };
    const HelperCount count(2);
    EXPECT_TRUE(story.compose(nullptr, failing) == alone);
}

TEST(ParagraphPreparer, PausedAndContinuedEqualsUninterrupted) {
    const Story& story = big_story();
    const HelperCount count(2);
    const AreaRunsReflow full = story.compose();
    AreaRunsSession session;
    AreaRunsOptions pause;
    pause.stop_hook = [](std::size_t i) { return i == 9; };
    pause.preparer_slot = &session;
    const AreaRunsReflow head = story.compose(&pause);
    ASSERT_TRUE(head.stopped_by_request);
    ASSERT_NE(session.preparer, nullptr);
    AreaRunsOptions go_on = resume_point(head.areas, story.attrs, 9, nullptr);
    go_on.preparer_slot = &session;
    const std::shared_ptr<ParagraphPreparer> kept = session.preparer;
    const AreaRunsReflow tail = story.compose(&go_on);
    EXPECT_EQ(session.preparer, kept) << "the running preparer was taken up again";
    AreaRunsReflow joined = full;
    joined.areas = head.areas;
    joined.areas.insert(joined.areas.end(), tail.areas.begin(), tail.areas.end());
    EXPECT_TRUE(joined == full);
    EXPECT_EQ(tail.overset, full.overset);
}

TEST(ParagraphPreparer, SegmentsLongestFirstAndProgressRemembered) {
    // Paragraphs 2 and 4 start new frames: segments [p2, p4) and [p4, end), longest first.
    std::vector<AreaRun> runs(1);
    runs[0].text = "zero\none\ntwo two\nthree\nfour four four four four";
    auto overrides = std::make_shared<std::vector<AreaParaOverride>>(5);
    (*overrides)[2].break_before = true;
    (*overrides)[4].break_before = true;
    std::vector<AreaAttrs> attrs(2);
    for (AreaAttrs& a : attrs) a.shared_para_overrides = overrides;
    const std::vector<AreaFrame> frames(2);
    {
        // One helper plans them (once) as it starts.
        const HelperCount one(1);
        ParagraphPreparer p(runs[0].text, {0, runs[0].text.size()}, runs, false, kMeasure, frames,
                            attrs, 0, 0, 1, nullptr);
        p.stop();
        ASSERT_EQ(p.segments().size(), 2u);
        EXPECT_EQ(p.segments()[0].start, 23u);  // "four ..." is the longer
        EXPECT_EQ(p.segments()[1].start, 9u);
        EXPECT_EQ(p.segments()[1].end, 23u);
        EXPECT_EQ(p.paragraphs().size(), 5u);
    }

    // A stopped preparer records how far its helpers measured; the next one of the same run
    // list starts there.
    const Story& story = big_story();
    const HelperCount count(2);
    const std::string text = story.compose().text;
    std::uint64_t reached = 0;
    for (int attempt = 0; attempt < 100 && reached == 0; ++attempt) {
        ParagraphPreparer p(text, {0}, story.runs, false, kMeasure, story.frames, story.attrs, 0, 0,
                            2, nullptr);
        reached = p.prefetched_to();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }  // each one stopped records how far its helpers got
    EXPECT_GT(reached, 0u);
    EXPECT_LE(reached, text.size());
}
