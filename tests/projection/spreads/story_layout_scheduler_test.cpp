// The story-layout run of the projector through a stand-in layout pass: story-order commits
// whatever order the workers finish in, duplicate Selfs, exceptions, progress reports, focus
// mode, pruning, the estimate's key mix and the worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/thread_name.h"
#include "projection/spreads/proxy_projector.h"
#include "text/story/story_chain_digest.h"
#include "tests/projection/projection_test_doc.h"

namespace proxy = idml::proxy;
namespace fx = qv::test::projfx;

namespace {

// `n` stories u0.. each in one frame f0.. on spread s1, or on spread s2 for the odd ones when
// `two_spreads`; a second story part with the Self u1 when `duplicate`.
fx::DocSpec story_doc(int n, bool two_spreads = false, bool duplicate = false) {
    fx::DocSpec spec;
    spec.layers = {fx::layer("l1", "Layer 1")};
    std::string s1, s2;
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        const std::string frame = "<TextFrame Self=\"f" + k + "\" ParentStory=\"u" + k +
                                  "\" ItemLayer=\"l1\" ItemTransform=\"1 0 0 1 0 0\"/>";
        (two_spreads && i % 2 ? s2 : s1) += frame;
        spec.designmap_extra += "<idPkg:Story src=\"Stories/Story_u" + k + ".xml\"/>";
        // A second part whose story carries the same Self.
        if (duplicate && i == 1) {
            spec.designmap_extra += "<idPkg:Story src=\"Stories/Story_u1b.xml\"/>";
            spec.extra_parts.emplace_back("Stories/Story_u1b.xml",
                                          std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                              " DOMVersion=\"19.0\"><Story Self=\"u1\"/></idPkg:Story>\n");
        }
        spec.extra_parts.emplace_back("Stories/Story_u" + k + ".xml",
                                      std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                          " DOMVersion=\"19.0\"><Story Self=\"u" + k +
                                          "\"><ParagraphStyleRange><CharacterStyleRange><Content>text " + k +
                                          "</Content></CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>\n");
    }
    spec.spreads.push_back({"s1", "1 0 0 1 0 0", fx::page("p1", 0, 0, 600, 800) + s1, ""});
    if (two_spreads) spec.spreads.push_back({"s2", "1 0 0 1 0 1000", fx::page("p2", 0, 0, 600, 800) + s2, ""});
    return spec;
}

// A stand-in pass: one frame "f<k>" per story "u<k>"; per-story delays and failures; records
// which stories it laid out and on which threads.
struct FakePass {
    std::map<std::string, int> delay_ms;
    std::string throws_for;
    std::string invalid_for;
    std::mutex mutex;
    std::vector<std::string> laid_out;
    std::vector<std::string> thread_names;

    proxy::StoryLayoutPass pass() {
        return [this](idml::DocModel&, const idml::StoryModel& story, const svgscene::AreaMeasureFn& measure,
                      bool, const proxy::LayoutSink* hooks) {
            const std::string self = story.attr("Self");
            if (const auto d = delay_ms.find(self); d != delay_ms.end())
                std::this_thread::sleep_for(std::chrono::milliseconds(d->second));
            {
                std::lock_guard<std::mutex> lock(mutex);
                laid_out.push_back(self);
                char name[64];
                qv::get_thread_name(qv::current_thread_id(), name, sizeof name);
                thread_names.emplace_back(name);
            }
            if (self == throws_for) throw std::runtime_error("no layout for " + self);
            proxy::StoryLayout layout;
            if (self == invalid_for) return layout;
            EXPECT_TRUE(static_cast<bool>(measure));
            layout.story_self = self;
            layout.text = "text";
            proxy::FrameLayout frame;
            frame.frame_self = "f" + self.substr(1);
            layout.frames.push_back(frame);
            if (hooks && hooks->frame_done) hooks->frame_done(frame.frame_self);
            layout.composed = true;
            return layout;
        };
    }
};

struct ThreadsEnv {
    explicit ThreadsEnv(const char* value) { setenv("OVRA_STORY_LAYOUT_THREADS", value, 1); }
    ~ThreadsEnv() { unsetenv("OVRA_STORY_LAYOUT_THREADS"); }
};

}  // namespace

TEST(StoryLayoutScheduler, CommitsInStoryOrderWhateverOrderWorkersFinish) {
    for (const char* threads : {"1", "4"}) {
        ThreadsEnv env(threads);
        fx::Doc doc(story_doc(5, false, true));
        FakePass fake;
        fake.delay_ms = {{"u0", 60}, {"u1", 40}, {"u2", 20}};
        proxy::ProxyProjector projector({});
        projector.story_layout_pass = fake.pass();
        projector.ensure_text_layouts(*doc.model);
        ASSERT_EQ(projector.committed_layouts.size(), 5u) << threads;
        for (int i = 1; i < 5; ++i)
            EXPECT_LT(projector.layout_stamps["u" + std::to_string(i - 1)], projector.layout_stamps["u" + std::to_string(i)])
                << threads;
        EXPECT_EQ(projector.stats().stories, 5) << "the Self listed twice counts once";
        EXPECT_EQ(projector.frame_story_map().at("f3"), "u3");
        ASSERT_NE(projector.story_layout("u2"), nullptr);
        EXPECT_EQ(projector.story_layout("u2")->story_self, "u2");
        EXPECT_TRUE(projector.stats().estimate_measure);
        if (std::string(threads) == "4")
            for (const std::string& name : fake.thread_names) EXPECT_EQ(name, "com.quorvel.story-layout");

        // A second call in the same run returns at once; a new run reuses every unchanged key.
        // (Inline, the second u1 is skipped before it is laid out; a worker may have laid it out.)
        const std::size_t passes = fake.laid_out.size();
        EXPECT_EQ(passes, std::string(threads) == "1" ? 5u : 6u);
        projector.ensure_text_layouts(*doc.model);
        EXPECT_EQ(fake.laid_out.size(), passes);
        (void)projector.project(*doc.model);
        projector.ensure_text_layouts(*doc.model);
        EXPECT_EQ(fake.laid_out.size(), passes);
        EXPECT_EQ(projector.stats().reused, 5);
    }
}

TEST(StoryLayoutScheduler, AnExceptionIsRethrownAtItsStory) {
    for (const char* threads : {"1", "3"}) {
        ThreadsEnv env(threads);
        fx::Doc doc(story_doc(5));
        FakePass fake;
        fake.throws_for = "u2";
        fake.delay_ms = {{"u0", 30}};
        fake.invalid_for = "u1";
        proxy::ProxyProjector projector({});
        projector.story_layout_pass = fake.pass();
        EXPECT_THROW(projector.ensure_text_layouts(*doc.model), std::runtime_error) << threads;
        EXPECT_TRUE(projector.committed_layouts.count("u0"));
        EXPECT_FALSE(projector.committed_layouts.count("u1")) << "an invalid layout is not kept";
        EXPECT_EQ(projector.story_layout("u1"), nullptr);
        EXPECT_FALSE(projector.committed_layouts.count("u3"));
        EXPECT_FALSE(projector.committed_layouts.count("u4"));
    }
}

TEST(StoryLayoutScheduler, IncompleteLayoutEndsTheRun) {
    ThreadsEnv env("1");
    fx::Doc doc(story_doc(2));
    proxy::ProxyProjector projector({});
    projector.story_layout_pass = [](idml::DocModel&, const idml::StoryModel& story, const svgscene::AreaMeasureFn&,
                                     bool, const proxy::LayoutSink*) {
        proxy::StoryLayout layout;
        layout.composed = true;
        layout.complete = story.attr("Self") != "u1";
        return layout;
    };
    try {
        projector.ensure_text_layouts(*doc.model);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "ensure_text_layouts: an incomplete story layout for u1");
    }
}

TEST(StoryLayoutScheduler, ProgressReportsEveryFrameOnce) {
    for (const char* threads : {"1", "4"}) {
        ThreadsEnv env(threads);
        fx::Doc doc(story_doc(3));
        FakePass fake;
        proxy::ProxyProjector projector({});
        projector.story_layout_pass = fake.pass();
        std::mutex mutex;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
        projector.set_progress_hook([&](std::uint64_t done, std::uint64_t total) {
            std::lock_guard<std::mutex> lock(mutex);
            calls.emplace_back(done, total);
        });
        projector.ensure_text_layouts(*doc.model);
        const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 3}};
        EXPECT_EQ(calls, expected) << threads;
    }
    // No stories: (0, total) and then (total, total).
    fx::Doc empty(story_doc(0));
    proxy::ProxyProjector projector({});
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    projector.set_progress_hook([&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); });
    projector.ensure_text_layouts(*empty.model);
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}, {0, 0}}));
}

TEST(StoryLayoutScheduler, FocusModeAndPruning) {
    ThreadsEnv env("2");
    fx::Doc doc(story_doc(4, true));
    FakePass fake;
    {
        proxy::ProjectOptions options;
        options.single_spread_self = "s2";
        proxy::ProxyProjector projector(options);
        projector.story_layout_pass = fake.pass();
        projector.committed_layouts["ghost"].composed = true;
        projector.ensure_text_layouts(*doc.model);
        std::vector<std::string> laid_out = fake.laid_out;  // two workers finish in either order
        std::sort(laid_out.begin(), laid_out.end());
        EXPECT_EQ(laid_out, (std::vector<std::string>{"u1", "u3"}));
        EXPECT_TRUE(projector.committed_layouts.count("ghost")) << "nothing is pruned in focus mode";
    }
    proxy::ProxyProjector projector({});
    projector.story_layout_pass = fake.pass();
    projector.committed_layouts["ghost"].composed = true;
    projector.layout_keys["ghost"] = 1;
    projector.ensure_text_layouts(*doc.model);
    EXPECT_FALSE(projector.committed_layouts.count("ghost"));
    EXPECT_FALSE(projector.layout_keys.count("ghost"));
    EXPECT_EQ(projector.committed_layouts.size(), 4u);

    // Anchored objects are found through the committed layouts, in story-Self order.
    projector.committed_layouts["u2"].anchored.push_back({});
    projector.committed_layouts["u2"].anchored.back().anchor_id = "a1";
    projector.committed_layouts["u3"].anchored.push_back({});
    projector.committed_layouts["u3"].anchored.back().anchor_id = "a1";
    EXPECT_EQ(projector.story_of_anchored_object("a1"), "u2");
    EXPECT_EQ(projector.anchored_placement("a1"), &projector.committed_layouts["u2"].anchored[0]);
    EXPECT_EQ(projector.anchored_placement(""), nullptr);
    EXPECT_EQ(projector.story_of_anchored_object("zz"), "");

    // A layout handed in is committed with its frames.
    proxy::StoryLayout handed;
    handed.story_self = "u9";
    handed.frames.emplace_back().frame_self = "f9";
    projector.set_story_layout(std::move(handed));
    ASSERT_NE(projector.story_layout("u9"), nullptr);
    EXPECT_EQ(projector.frame_story_map().at("f9"), "u9");
}

TEST(StoryLayoutScheduler, EstimatedLayoutsCarryTheKeyMix) {
    ThreadsEnv env("1");
    fx::Doc doc(story_doc(1));
    FakePass fake;
    proxy::ProxyProjector projector({});
    projector.story_layout_pass = fake.pass();
    projector.ensure_text_layouts(*doc.model);
    const std::uint64_t estimated = projector.layout_keys.at("u0");
    EXPECT_EQ(estimated ^ proxy::kEstimateKeyMix, idml::proxy::story_layout_key(*doc.model, doc.model->stories()[0]).primary);

    projector.set_area_measure([](const std::string& text, const svgscene::AreaFont&) { return 5.0 * text.size(); });
    EXPECT_TRUE(projector.committed_layouts.empty());
    EXPECT_TRUE(projector.layout_keys.empty());
    projector.ensure_text_layouts(*doc.model);
    EXPECT_EQ(projector.layout_keys.at("u0"), estimated ^ proxy::kEstimateKeyMix);
    EXPECT_FALSE(projector.stats().estimate_measure);
    EXPECT_EQ(fake.laid_out.size(), 2u);
    EXPECT_EQ(projector.area_measure()("ab", {}), 10.0);
}

TEST(StoryLayoutScheduler, WorkerCountFromTheEnvironment) {
    struct Case {
        const char* value;
        unsigned hardware;
        unsigned count;
    };
    const Case cases[] = {{"0", 8, 1}, {"-3", 8, 1}, {"x", 8, 1}, {"", 8, 1},  {"3", 1, 3},
                          {"12", 2, 12}, {nullptr, 8, 4}, {nullptr, 0, 1}, {nullptr, 2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(proxy::story_layout_thread_count_from(c.value, c.hardware), c.count)
            << (c.value ? c.value : "(unset)") << " " << c.hardware;
}
