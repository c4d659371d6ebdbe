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
    const idml::proxy::LayoutLine line;
    EXPECT_EQ(line.glyph_scale, 1.0);
}

TEST(WrapExclusions, KeepsOnlyFiniteRectanglesWithArea) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        idml::Rect rect;
        bool kept;
    } cases[] = {
        {{0, 0, 10, 10}, true},   {{-5, -5, 1, 1}, true},    {{nan, 0, 10, 10}, false},
        {{0, nan, 10, 10}, false}, {{0, 0, nan, 10}, false}, {{0, 0, 10, nan}, false},
        {{0, 0, 10, 0}, false},   {{0, 0, 0, 10}, false},    {{0, 0, -1, 10}, false},
        {{inf, 0, 1, 1}, false},  {{0, 0, inf, 1}, false},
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
}
