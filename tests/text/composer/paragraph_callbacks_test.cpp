// The paragraph-wide composer's answers for one paragraph (line widths beside a drop cap,
// candidate widths with compose verification, break counts), the rich-text hook bodies, the
// further slots and the turned measure of vertical areas.
#include "text/composer/paragraph_callbacks.h"

#include <gtest/gtest.h>

#include <thread>

#include "text/composer/composer_slots.h"
#include "text/composer/run_queries.h"
#include "text/composer/turned_measure.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

// One byte one unit, plus `extra` per measured string: a candidate measured in two pieces is
// `extra` wider than measured whole.
struct Area {
    std::string text;
    AreaFont font;
    AreaMeasureFn measure;
    RangeMeasureContext ctx;
    PieceWidthTable table{&ctx};
    ExactWidthContext exact;

    Area(std::string t, double extra) : text(std::move(t)) {
        measure = [extra](const std::string& s, const AreaFont&) {
            return static_cast<double>(s.size()) + extra;
        };
        ctx.text = &text;
        ctx.font = &font;
        ctx.measure = &measure;
        exact.measure = &ctx;
    }
};

TEST(ParagraphCallbacks, LineWidthsBesideADropCap) {
    Area a("x", 0);
    ParaSetup setup;
    setup.indent_first = 10;
    setup.last_line_indent = 7;
    ParagraphCallbacks cb(a.table, a.exact, 0, 1);
    cb.base_width = 300;
    cb.setup = &setup;
    cb.drop_cap = {true, 30, 3};
    EXPECT_EQ(cb.line_width_for(0, false), 260);
    EXPECT_EQ(cb.line_width_for(1, false), 260);
    EXPECT_EQ(cb.line_width_for(2, false), 260);
    EXPECT_EQ(cb.line_width_for(3, false), 300);
    EXPECT_EQ(cb.line_width_for(3, true), 293);
    EXPECT_EQ(cb.line_width_for(0, true), 253);
    cb.first_line_shift = 4;  // a marker and its tab move the first line and the dropped lines
    EXPECT_EQ(cb.line_width_for(0, false), 256);
    EXPECT_EQ(cb.line_width_for(2, false), 256);
    cb.base_width = 20;
    EXPECT_EQ(cb.line_width_for(0, false), 1) << "never below 1";
}

TEST(ParagraphCallbacks, CandidateWidthsAndComposeVerification) {
    const std::string text = std::string(100, 'a') + " " + std::string(99, 'b');
    for (const auto& [extra, logs] : {std::pair{1.0 / 512, true}, std::pair{1.0 / 1024, false}}) {
        // 1/512 and 1/1024 stand on either side of the 0.001 threshold and add up exactly.
        Area a(text, extra);
        a.table.begin_paragraph({0, 101}, true, 2.5);
        ParagraphCallbacks cb(a.table, a.exact, 0, text.size());
        std::vector<std::string> lines;
        cb.log = [&](const std::string& l) { lines.push_back(l); };
        cb.piecewise_on = true;
        cb.verify_on = true;
        EXPECT_DOUBLE_EQ(cb.candidate_width(0, 200, 0), 200 + 2 * extra) << "the estimate";
        if (!logs) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        char want[200];
        std::snprintf(want, sizeof want,
                      "compose-verify: [0,200) pieces=%.6f exact=%.6f delta=%.6f \"", 200 + 2 * extra,
                      200 + extra, extra);
        EXPECT_EQ(lines[0], want + std::string(60, 'a') + "\"\n");
        // Without the estimate nothing is compared: the exact width is the answer.
        cb.piecewise_on = false;
        ComposeProfile profile;
        cb.profile = &profile;
        EXPECT_DOUBLE_EQ(cb.candidate_width(0, 200, 0), 200 + extra);
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_GE(profile.exact_measure_ms, 0);
    }
}

TEST(ParagraphCallbacks, BreakCounts) {
    Area a("xx a\xC3\xA9 \xE6\x97\xA5" "b c", 0);  // the paragraph starts at 3
    ParagraphCallbacks cb(a.table, a.exact, 3, a.text.size());
    std::size_t spaces = 9, points = 9;
    cb.break_counts(5, 5, spaces, points);
    EXPECT_EQ(spaces, 0u);
    EXPECT_EQ(points, 0u);
    cb.break_counts(3, a.text.size(), spaces, points);
    EXPECT_EQ(spaces, 2u);
    EXPECT_EQ(points, 7u) << "multi-byte characters count once";
    cb.break_counts(4, 6, spaces, points);
    EXPECT_EQ(points, 1u) << "é";
    ComposerSetup setup;
    cb.bind(setup);
    setup.counts(3, 7, spaces, points);
    EXPECT_EQ(spaces, 1u);
    EXPECT_EQ(points, 3u);
    EXPECT_EQ(setup.line_width(0, false), cb.line_width_for(0, false));
}

TEST(RunQueries, PlainRangesAndRunKeys) {
    std::vector<AreaRun> runs(3);
    runs[1].font.kern_value = 5;
    const std::vector<std::size_t> bounds{0, 4, 8, 12};
    const RunListView view{&bounds, &runs};
    EXPECT_TRUE(plain_range_check(view, 0, 4));
    EXPECT_FALSE(plain_range_check(view, 3, 5)) << "touches the kerned run";
    EXPECT_TRUE(plain_range_check(view, 8, 12));
    EXPECT_TRUE(plain_range_check(view, 20, 30)) << "no run overlaps";
    runs[2].font.small_caps = true;
    EXPECT_FALSE(plain_range_check(view, 9, 10));
    runs[2].font.small_caps = false;
    auto ruby = std::make_shared<AreaAnnot>();
    runs[2].font.annotation = ruby;
    EXPECT_TRUE(plain_range_check(view, 9, 10)) << "an annotation without content";
    ruby->ruby_on = true;
    ruby->ruby_text = "\xE3\x81\x82";
    EXPECT_FALSE(plain_range_check(view, 9, 10));

    AreaRunKey key;
    key.fonts.emplace_back(99, AreaFont{});
    EXPECT_TRUE(fill_run_key(view, 2, 9, key));
    ASSERT_EQ(key.fonts.size(), 3u);
    EXPECT_EQ(key.fonts[0].first, 0u);
    EXPECT_EQ(key.fonts[1].first, 2u);
    EXPECT_EQ(key.fonts[1].second.kern_value, 5);
    EXPECT_EQ(key.fonts[2].first, 6u);
    runs[1].inline_object = true;
    EXPECT_FALSE(plain_range_check(view, 0, 5));
    EXPECT_FALSE(fill_run_key(view, 2, 9, key));

    AreaStyleHooks hooks;
    EXPECT_EQ(font_at_offset(hooks, 3).family, "sans-serif");
    hooks.font_at = [](std::size_t at) {
        AreaFont f;
        f.size = static_cast<double>(at);
        return f;
    };
    EXPECT_EQ(font_at_offset(hooks, 3).size, 3);
}

TEST(ComposerSlots, EngineAndPrefetch) {
    AreaAttrs attrs;
    AreaReflow out;
    ProcessSlot<AreaEngineFn> slot;
    EXPECT_FALSE(run_area_engine(slot, "x", {}, attrs, {}, nullptr, out));
    attrs.skia_engine = true;
    EXPECT_FALSE(run_area_engine(slot, "x", {}, attrs, {}, nullptr, out)) << "empty slot";
    slot.install([](const std::string&, const AreaFrame&, const AreaAttrs&, const AreaMeasureFn&,
                    const AreaStyleHooks*, AreaReflow& r) {
        r.overflowed = true;
        return true;
    });
    EXPECT_TRUE(run_area_engine(slot, "x", {}, attrs, {}, nullptr, out));
    EXPECT_TRUE(out.overflowed);
    attrs.skia_engine = false;
    out = {};
    EXPECT_FALSE(run_area_engine(slot, "x", {}, attrs, {}, nullptr, out));
    EXPECT_FALSE(out.overflowed);

    const auto saved = prefetch_measure_slot().get();
    set_area_measure_prefetch([](const std::vector<AreaMeasurePiece>& p) { return p.size(); });
    ASSERT_TRUE(prefetch_measure_slot().get());
    EXPECT_EQ((*prefetch_measure_slot().get())(std::vector<AreaMeasurePiece>(3)), 3u);
    set_area_measure_prefetch(saved ? *saved : AreaPrefetchFn{});
}

TEST(ComposerSlots, ThreadScopeObjectsNestAndStayOnTheirThread) {
    EXPECT_EQ(thread_scope_object(), nullptr);
    auto outer = std::make_shared<int>(1);
    {
        ThreadScopeObject a(outer);
        EXPECT_EQ(thread_scope_object(), outer);
        {
            auto inner = std::make_shared<int>(2);
            ThreadScopeObject b(inner);
            EXPECT_EQ(thread_scope_object(), inner);
            std::shared_ptr<void> seen = outer;
            std::thread([&] { seen = thread_scope_object(); }).join();
            EXPECT_EQ(seen, nullptr) << "another thread has its own slot";
        }
        EXPECT_EQ(thread_scope_object(), outer);
    }
    EXPECT_EQ(thread_scope_object(), nullptr);
    EXPECT_EQ(outer.use_count(), 1);
}

TEST(ParagraphCallbacks, KeepOptions) {
    ParaSetup s;
    EXPECT_FALSE(has_keep_options(s));
    s.keep_with_next = 1;
    EXPECT_TRUE(has_keep_options(s));
    s = {};
    s.keep_together = true;
    EXPECT_TRUE(has_keep_options(s));
    s = {};
    s.keep_with_previous = true;
    EXPECT_TRUE(has_keep_options(s));
    s = {};
    s.keep_all = true;  // not keep options by themselves
    s.keep_first = 5;
    EXPECT_FALSE(has_keep_options(s));
}

TEST(TurnedMeasure, ColumnAdvances) {
    const AreaMeasureFn m = idml::proxy::estimate_area_measure();
    AreaFont f;
    f.size = 10;
    const AreaMeasureFn plain = vertical_string_extent(m, AreaLayoutGrid{});
    EXPECT_DOUBLE_EQ(plain("\xE6\x97\xA5\xE6\x9C\xAC", f), 20) << "upright: one em each";
    EXPECT_DOUBLE_EQ(plain("ab", f), m("ab", f)) << "sideways: the horizontal width";
    const AreaMeasureFn grid = vertical_string_extent(m, AreaLayoutGrid{true, 12, 18, 12, 3});
    EXPECT_DOUBLE_EQ(grid("\xE6\x97\xA5\xE6\x9C\xAC", f), 24) << "one cell each";
    f.tate_chu_yoko = true;
    EXPECT_DOUBLE_EQ(grid("12", f), 12) << "tate-chu-yoko: the whole text one cell";
}

}  // namespace
}  // namespace svgscene
