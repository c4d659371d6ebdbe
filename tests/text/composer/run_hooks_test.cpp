// The run list's style hooks: range widths piece by piece with their cache, inline objects,
// no-break ranges, shaped stretches read for sub-ranges, and rebasing.
#include "text/composer/run_hooks.h"

#include <gtest/gtest.h>

#include "text/composer/annotations.h"
#include "text/composer/composer_switches.h"

namespace svgscene {
namespace {

// One unit per byte times the font size / 10; counts its calls.
struct Counting {
    int calls = 0;
    AreaMeasureFn fn() {
        return [this](const std::string& s, const AreaFont& f) {
            ++calls;
            return static_cast<double>(s.size()) * f.size / 10;
        };
    }
};

// A stretch that answers every sub-range at 1 unit per byte and counts its shapings.
struct Stretchy : AreaShapedText {
    bool range_width(std::size_t first, std::size_t end, double* width) const override {
        *width = static_cast<double>(end - first);
        return true;
    }
};

struct Runs {
    std::string text;
    std::vector<std::size_t> starts;
    std::vector<AreaRun> runs;
    void add(const std::string& t, double size, bool no_break = false) {
        if (starts.empty()) starts.push_back(0);
        AreaRun r;
        r.text = t;
        r.font.size = size;
        r.font.no_break = no_break;
        runs.push_back(r);
        text += t;
        starts.push_back(text.size());
    }
};

TEST(RunHooks, RangesAcrossRunsMeasuredPieceByPieceAndCachedWhole) {
    Runs r;
    r.add("aaaa", 10);
    r.add("bbbb", 20);
    Counting counting;
    const AreaMeasureFn measure = counting.fn();
    RunHooks hooks(r.text, r.starts, r.runs, measure, true);
    ASSERT_TRUE(hooks.has_span_hooks());
    EXPECT_DOUBLE_EQ(hooks.range_width(2, 6, AreaFont{}), 2 + 4);
    EXPECT_EQ(counting.calls, 2);
    EXPECT_DOUBLE_EQ(hooks.measure_range(2, 6, AreaFont{}), 6);
    EXPECT_EQ(counting.calls, 2);  // from the cache
    EXPECT_EQ(hooks.cached_widths(), 1u);
    EXPECT_DOUBLE_EQ(hooks.line_height(2, 6, AreaFont{}), 20);
    EXPECT_DOUBLE_EQ(hooks.line_height(0, 2, AreaFont{}), 10);
    EXPECT_EQ(hooks.run_index_of(5), 1u);
    EXPECT_EQ(hooks.run_index_of(99), 1u);
    EXPECT_TRUE(hooks.same_run(0, 3));
    EXPECT_FALSE(hooks.same_run(3, 4));
    EXPECT_EQ(hooks.font_ref_at(6).size, 20);
    hooks.drop_widths_before(3);
    EXPECT_EQ(hooks.cached_widths(), 0u);
}

TEST(RunHooks, InlineObjectsNoBreakRangesAndAnnotations) {
    Runs r;
    r.add("ab", 10, true);
    r.add("\xEF\xBF\xBC", 10, true);
    r.add("cd", 10);
    r.runs[1].inline_object = true;
    r.runs[1].inline_width = 30;
    Counting counting;
    const AreaMeasureFn measure = counting.fn();
    RunHooks hooks(r.text, r.starts, r.runs, measure, false);
    EXPECT_FALSE(hooks.has_span_hooks());  // plain hooks install no functions
    EXPECT_EQ(hooks.no_break_ranges, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 5}}));
    EXPECT_FALSE(hooks.has_annotations);
    EXPECT_DOUBLE_EQ(hooks.range_width(0, 7, AreaFont{}), 2 + 30 + 2);
    EXPECT_DOUBLE_EQ(hooks.range_width(3, 7, AreaFont{}), 2);  // not from the object's start
    RunHooks rich(r.text, r.starts, r.runs, measure, true);
    r.runs[1].inline_height = 25;  // an inline object counts with its height, not its font's size
    EXPECT_DOUBLE_EQ(rich.line_height(0, 7, AreaFont{}), 25);
    r.runs[1].inline_height = 0;
    EXPECT_DOUBLE_EQ(rich.line_height(2, 5, AreaFont{}), 10);  // nothing positive: the run at start
    auto ruby = std::make_shared<AreaAnnot>();
    r.runs[2].font.annotation = ruby;  // an annotation without content does not count
    EXPECT_FALSE(RunHooks(r.text, r.starts, r.runs, measure, false).has_annotations);
    ruby->ruby_on = true;
    ruby->ruby_text = "x";
    EXPECT_TRUE(RunHooks(r.text, r.starts, r.runs, measure, false).has_annotations);
}

TEST(RunHooks, ShapedStretchesAnswerSubRanges) {
    Runs r;
    r.add("abc\ndef", 10);
    r.add("gh", 10);
    int shaped = 0;
    AreaShapingMeasure shaping;
    shaping.width = [](const std::string& s, const AreaFont&) {
        return 100.0 + static_cast<double>(s.size());
    };
    shaping.segment = [&](const char*, std::size_t, const AreaFont&, bool* did) {
        ++shaped;
        *did = true;
        return std::shared_ptr<const AreaShapedText>(std::make_shared<Stretchy>());
    };
    const AreaMeasureFn measure = shaping;
    RunHooks hooks(r.text, r.starts, r.runs, measure, true);
    std::vector<std::string> logged;
    hooks.log = [&](const std::string& line) { logged.push_back(line); };
    if (!direct_shaping_enabled()) {
        EXPECT_FALSE(hooks.direct_shaping());
        EXPECT_DOUBLE_EQ(hooks.range_width(4, 6, AreaFont{}), 102);
        return;
    }
    ASSERT_TRUE(hooks.direct_shaping());
    EXPECT_DOUBLE_EQ(hooks.range_width(4, 6, AreaFont{}), 2);
    EXPECT_DOUBLE_EQ(hooks.range_width(5, 7, AreaFont{}), 2);  // the same stretch [4, 7)
    EXPECT_EQ(shaped, 1);
    // Within the run but before its "\n": a second stretch [0, 3).
    EXPECT_DOUBLE_EQ(hooks.range_width(0, 2, AreaFont{}), 2);
    EXPECT_EQ(shaped, 2);
    EXPECT_EQ(hooks.stretch_count(), 2u);
    // Under OVRA_SHAPE_VERIFY (any value, even "0") each stretch answer is compared with a
    // plain measurement, which here always differs; the stretch's width is kept.
    if (shape_verify_enabled()) {
        ASSERT_EQ(logged.size(), 3u);
        EXPECT_EQ(logged[0], "shape-verify: [4,6) stretch=2.000000000 measured=102.000000000 \"de\"\n");
    } else {
        EXPECT_TRUE(logged.empty());
    }
    // A range starting at the "\n" gets no stretch: measured plainly.
    EXPECT_DOUBLE_EQ(hooks.range_width(3, 5, AreaFont{}), 102);
    // Rebasing forgets the stretches that end at or before the new base.
    hooks.rebase(4);
    EXPECT_EQ(hooks.stretch_count(), 1u);
    EXPECT_EQ(hooks.base_offset, 4u);
}

}  // namespace
}  // namespace svgscene
