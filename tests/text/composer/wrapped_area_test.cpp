// Composition around wrap obstacles under the font-free estimate (a glyph 5 pt, a space 2.6 pt
// at size 10): spans of one band, skipped narrow spans, drop caps that need room beside them,
// hostile leadings that must not stall the band search, and the top-offset fit test.
#include "text/composer/wrapped_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

struct Wrap {
    std::string text;
    AreaAttrs attrs;
    AreaFont font;
    AreaMeasureFn measure = idml::proxy::estimate_area_measure();
    RangeMeasureContext ctx;
    WrapComposition c;

    explicit Wrap(std::string t, double width = 100, double height = 100) : text(std::move(t)) {
        font.size = 10;
        attrs.font = font;
        attrs.auto_leading = true;
        ctx.text = &text;
        ctx.font = &font;
        ctx.measure = &measure;
        c.text = &text;
        c.attrs = &attrs;
        c.font = &font;
        c.font_size = 10;
        c.default_leading = 12;
        c.content_width = width;
        c.bottom = height + 0.01;
        c.min_span_width = 10;
        c.measure = &ctx;
        c.measure_fn = &measure;
        c.default_hyphen_width = measure("-", font);
    }
    void obstacle(double x, double y, double w, double h) { attrs.wrap_shapes.push_back({x, y, w, h}); }
    void compose(double top = 0) { compose_wrapped_area(c, top, 0, 0); }
};

TEST(WrappedArea, TwoSpansOnOneBaseline) {
    Wrap w("aaaa bbbb cccc dddd eeee");
    w.obstacle(45, 0, 10, 100);
    w.compose();
    ASSERT_EQ(w.c.lines.size(), 3u);
    const auto& l = w.c.lines;
    EXPECT_EQ(l[0].baseline, l[1].baseline);
    EXPECT_EQ(l[0].line_in_paragraph, 0u);
    EXPECT_EQ(l[1].line_in_paragraph, 0u);
    EXPECT_EQ(l[0].next_start, 10u);
    EXPECT_EQ(l[1].start, 10u);
    EXPECT_DOUBLE_EQ(l[1].left, 55);
    EXPECT_TRUE(l[0].first_in_paragraph);
    EXPECT_FALSE(l[1].first_in_paragraph);
    EXPECT_EQ(l[2].line_in_paragraph, 1u);
    EXPECT_DOUBLE_EQ(l[2].baseline, l[0].baseline + 12);  // auto leading of a 10-pt font
    EXPECT_TRUE(l[2].last_in_paragraph);
    EXPECT_FALSE(w.c.overflowed);
    EXPECT_EQ(w.c.overflow_offset, w.text.size());
}

TEST(WrappedArea, NarrowSpanSkippedUnlessLast) {
    Wrap w("aaaa bbbb");
    w.obstacle(15, 0, 10, 100);  // spans [0, 15] and [25, 100]
    w.compose();
    ASSERT_EQ(w.c.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(w.c.lines[0].left, 25);
    // With the obstacle reaching the right edge, the narrow span is the band's last: the word
    // is cut there, one character at least per line.
    Wrap v("aaaa");
    v.obstacle(15, 0, 100, 100);
    v.compose();
    ASSERT_EQ(v.c.lines.size(), 2u);
    EXPECT_EQ(v.c.lines[0].next_start, 3u);  // 15 pt hold three letters
    EXPECT_EQ(v.c.lines[1].start, 3u);
}

TEST(WrappedArea, DropCapNeedsRoomOnItsLines) {
    auto make = [](double height) {
        auto w = std::make_unique<Wrap>("Abbb cccc dddd eeee ffff gggg hhhh", 100, height);
        AreaParaOverride o;
        o.drop_cap_characters = 1;
        o.drop_cap_lines = 3;
        w->attrs.para_overrides.push_back(o);
        w->obstacle(0, 13, 100, 17);  // covers the bands of baselines 20 and 32
        return w;
    };
    auto w = make(200);
    w->compose();
    ASSERT_FALSE(w->c.lines.empty());
    ASSERT_TRUE(w->c.drop_caps[0].enabled);
    EXPECT_DOUBLE_EQ(w->c.drop_caps[0].size, (2 * 12 + 8) / 0.8);
    EXPECT_DOUBLE_EQ(w->c.lines[0].baseline, 44);
    EXPECT_EQ(w->c.lines[0].start, 1u);  // after the drop-cap character
    EXPECT_DOUBLE_EQ(w->c.lines[0].left, w->c.drop_caps[0].width);
    EXPECT_EQ(w->c.counters.fallback_bands, 0u);
    // No band with room for all three lines above the bottom: the first band with room.
    auto f = make(40);
    f->compose();
    ASSERT_FALSE(f->c.lines.empty());
    EXPECT_DOUBLE_EQ(f->c.lines[0].baseline, 8);
    EXPECT_EQ(f->c.counters.fallback_bands, 1u);
    // A drop cap of a billion lines asks only for the lines above the bottom.
    auto huge = make(200);
    huge->attrs.para_overrides[0].drop_cap_lines = 1'000'000'000;
    huge->compose();
    EXPECT_LT(huge->c.counters.band_queries, 1000u);
}

TEST(WrappedArea, HostileLeadingsStayBounded) {
    const double leadings[] = {-5, 0, 1e-9, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    for (const double leading : leadings) {
        Wrap w("aaaa bbbb\ncccc");
        AreaParaOverride o;
        o.leading = leading;
        w.attrs.para_overrides.push_back(o);
        w.obstacle(-10, -10, 200, 300);  // the whole area
        w.compose();
        EXPECT_TRUE(w.c.overflowed) << leading;
        EXPECT_EQ(w.c.overflow_offset, 0u) << leading;
        EXPECT_TRUE(w.c.lines.empty()) << leading;
        // At most one query per hundredth of a point of height.
        EXPECT_LE(w.c.counters.band_queries, 10002u) << leading;
    }
    // Without the obstacle a leading that is no number composes with the automatic one.
    Wrap w("aaaa\nbbbb");
    AreaParaOverride o;
    o.leading = -5;
    w.attrs.para_overrides = {o, o};
    w.compose();
    ASSERT_EQ(w.c.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(w.c.lines[1].baseline - w.c.lines[0].baseline, 12);
}

TEST(WrappedArea, LeadingsForcedBreaksAndLastLineIndent) {
    Wrap w("aaaa\xE2\x80\xA8" "bbbb");
    w.obstacle(90, 90, 5, 5);
    w.compose();
    ASSERT_EQ(w.c.lines.size(), 2u);
    EXPECT_TRUE(w.c.lines[0].forced_break);
    EXPECT_EQ(w.c.lines[0].next_start, 7u);
    EXPECT_EQ(w.c.lines[1].paragraph, 0u);
    // 11.11 pt: 13.33 automatic leading.
    Wrap odd("aaaa\xE2\x80\xA8" "bbbb");
    odd.font.size = 11.11;
    odd.c.font_size = 11.11;
    odd.compose();
    ASSERT_EQ(odd.c.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(odd.c.lines[0].leading, 13.33);
    // The last word must fit the span less the last-line indent: "aaaa bbbb" is 42.6.
    Wrap last("aaaa bbbb", 45);
    AreaParaOverride o;
    o.indent_last = 5;
    last.attrs.para_overrides.push_back(o);
    last.compose();
    EXPECT_EQ(last.c.lines.size(), 2u);
    // An empty text: no lines, the first baseline from the default leading.
    Wrap empty("");
    empty.compose();
    EXPECT_TRUE(empty.c.lines.empty());
    EXPECT_DOUBLE_EQ(empty.c.first_baseline, 8);
}

TEST(WrappedArea, TopOffsetFitTest) {
    Wrap w("aaaa bbbb cccc dddd eeee ffff", 50, 40);
    w.obstacle(200, 0, 10, 10);  // outside the content: only the road is exercised
    w.compose();
    ASSERT_FALSE(w.c.overflowed);
    w.c.expected_lines = w.c.lines.size();
    w.c.expected_overflow = w.c.overflow_offset;
    EXPECT_TRUE(fits_with_top_offset(w.c, 1));
    EXPECT_FALSE(fits_with_top_offset(w.c, 30));
    EXPECT_EQ(paragraph_setup_at(w.c, 0).align, "l");
}

}  // namespace
}  // namespace svgscene
