// The story layout records: their defaults, the wrap exclusion filter, and how much of a
// story a layout result leaves overset.
#include "text/layout/story_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/layout/wrap_exclusions.h"

using idml::proxy::StoryLayout;
using idml::proxy::StoryLayoutResult;

TEST(StoryLayoutRecord, DefaultsMarkNothingComposed) {
    const StoryLayout layout;
    EXPECT_FALSE(layout.composed);
    EXPECT_TRUE(layout.complete);
    EXPECT_TRUE(layout.left_to_right);
    EXPECT_EQ(layout.story_part, std::numeric_limits<std::uint32_t>::max());
    EXPECT_FALSE(layout.has_story_part());
    EXPECT_EQ(layout.text_length(), 0u);
    EXPECT_EQ(layout.frame_index("anything"), 0u);
    EXPECT_EQ(layout.text_block_count, 1u);
    EXPECT_EQ(layout.line_style_mark, 1u);
    EXPECT_EQ(layout.pass_mode, 1u);
    EXPECT_FALSE(layout.overset || layout.reusable || layout.resumed || layout.tail_on_worker ||
                 layout.vertical_chain || layout.provisional());
    EXPECT_TRUE(layout.cells.empty() && layout.frames.empty() && layout.flow_records.empty());
    EXPECT_EQ(layout.cell_attrs_memo, nullptr);
    const idml::proxy::LayoutLine line;
    EXPECT_EQ(line.glyph_scale, 1.0);
}

TEST(StoryLayoutRecord, MovingLeavesTheSourceEmpty) {
    StoryLayout a;
    a.text = "some text";
    a.frames.resize(2);
    a.cell_spans.resize(3);
    StoryLayout b = std::move(a);
    EXPECT_EQ(b.text, "some text");
    EXPECT_EQ(b.frames.size(), 2u);
    EXPECT_TRUE(a.text.empty() && a.frames.empty() && a.cell_spans.empty());  // NOLINT
}

TEST(StoryCounters, EqualButResidualIgnoresOnlyTheResidual) {
    idml::proxy::StoryCounters a;
    a.justified_lines = 3;
    a.justification_residual = 0.5;
    idml::proxy::StoryCounters b = a;
    b.justification_residual = 2;
    EXPECT_TRUE(equal_but_residual(a, b));
    b.table_placement_sum = 1;
    EXPECT_FALSE(equal_but_residual(a, b));

    StoryLayout layout;
    layout.hyphenated_lines = 4;
    layout.items_kind2 = 2;
    layout.table_chunks = 1;
    layout.justification_residual = 7;
    const idml::proxy::StoryCounters c = idml::proxy::counters(layout);
    EXPECT_EQ(c.hyphenated_lines, 4u);
    EXPECT_EQ(c.items_kind2, 2u);
    EXPECT_EQ(c.table_chunks, 1u);
    EXPECT_EQ(c.justification_residual, 0.0);
    const idml::proxy::StoryCounters d = c.minus(c);
    EXPECT_TRUE(equal_but_residual(d, idml::proxy::StoryCounters{}));
}

TEST(StoryLayoutRecord, StringInListMatchesWholeEntries) {
    const char* const list[] = {"PointSize", "Tracking", nullptr};
    EXPECT_TRUE(idml::proxy::string_in_list(list, "Tracking"));
    EXPECT_FALSE(idml::proxy::string_in_list(list, "Point"));
    EXPECT_FALSE(idml::proxy::string_in_list(nullptr, "Tracking"));
}

TEST(WrapExclusions, KeepsOnlyFiniteRectanglesWithArea) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        idml::Rect rect;
        bool kept;
    } cases[] = {
        {{0, 0, 10, 10}, true},    {{-5, -5, 1, 1}, true},   {{nan, 0, 10, 10}, false},
        {{0, nan, 10, 10}, false}, {{0, 0, nan, 10}, false}, {{0, 0, 10, nan}, false},
        {{0, 0, 10, 0}, false},    {{0, 0, 0, 10}, false},   {{0, 0, -1, 10}, false},
        {{inf, 0, 1, 1}, false},   {{0, 0, inf, 1}, false},
    };
    for (const Case& c : cases) {
        idml::proxy::WrapExclusions ex;
        ex.add(c.rect);
        EXPECT_EQ(ex.rects.size(), c.kept ? 1u : 0u)
            << c.rect.x << " " << c.rect.y << " " << c.rect.width << " " << c.rect.height;
    }
}

namespace {

StoryLayoutResult result_with_lines(std::size_t text_length,
                                    std::vector<std::vector<std::uint64_t>> frame_line_ends) {
    StoryLayoutResult r;
    r.ok = true;
    r.layout.composed = true;
    r.layout.overset = true;
    r.layout.text.assign(text_length, 'x');
    for (const auto& ends : frame_line_ends) {
        idml::proxy::FrameLayout frame;
        for (std::uint64_t end : ends) {
            idml::proxy::LayoutLine line;
            line.end = end;
            frame.lines.push_back(line);
        }
        r.layout.frames.push_back(frame);
    }
    return r;
}

}  // namespace

TEST(StoryLayoutResult, OversetLengthCountsBytesBeyondTheLastLine) {
    EXPECT_EQ(result_with_lines(150, {{40, 120}}).overset_length(), 30u);
    // The largest end counts, whatever frame or order it comes in.
    EXPECT_EQ(result_with_lines(150, {{100}, {60, 90}}).overset_length(), 50u);
    EXPECT_EQ(result_with_lines(150, {}).overset_length(), 150u);
    EXPECT_EQ(result_with_lines(150, {{}, {}}).overset_length(), 150u);
    EXPECT_EQ(result_with_lines(150, {{150}}).overset_length(), 0u);
    EXPECT_EQ(result_with_lines(150, {{170}}).overset_length(), 0u);

    StoryLayoutResult not_ok = result_with_lines(150, {{120}});
    not_ok.ok = false;
    EXPECT_EQ(not_ok.overset_length(), 0u);
    StoryLayoutResult not_composed = result_with_lines(150, {{120}});
    not_composed.layout.composed = false;
    EXPECT_EQ(not_composed.overset_length(), 0u);
    // A layout that fits has nothing overset even where its lines end early.
    StoryLayoutResult fits = result_with_lines(150, {{120}});
    fits.layout.overset = false;
    EXPECT_EQ(fits.overset_length(), 0u);
    EXPECT_EQ(idml::proxy::overset_length(fits.layout), 0u);
    fits.layout.overset = true;
    EXPECT_EQ(idml::proxy::overset_length(fits.layout), 30u);
}
