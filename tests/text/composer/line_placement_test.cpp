// Line placement: the overflow tolerance at the bottom, keep options pulling lines back (whole
// paragraphs, the last lines, the unmet request) and vertical justification (centre, bottom,
// justify with and without the paragraph spacing limit, one line, grids, wrap obstacles).
#include "text/composer/line_placement.h"

#include <gtest/gtest.h>

using namespace svgscene;

namespace {

// Lines of paragraph `p`, 10 bytes each from `start`.
std::vector<ComposedLine> paragraph_lines(std::uint64_t p, std::size_t count, std::uint64_t start) {
    std::vector<ComposedLine> lines(count);
    for (std::size_t i = 0; i < count; ++i) {
        ComposedLine& l = lines[i];
        l.paragraph = p;
        l.first_in_paragraph = i == 0;
        l.last_in_paragraph = i + 1 == count;
        l.start = start + 10 * i;
        l.next_start = l.content_end = l.start + 10;
        l.line_in_paragraph = i;
    }
    return lines;
}

AreaAttrs attrs_10() {
    AreaAttrs a;
    a.font.size = 10;
    a.leading = 10;
    return a;
}

struct Walk {
    AreaAttrs attrs;
    AreaContentBox box;
    std::vector<ParaSetup> setups;
    std::vector<std::uint64_t> counts;
    std::unique_ptr<LinePlacer> placer;

    Walk(AreaAttrs a, double height) : attrs(std::move(a)) {
        box.height = height;
        box.width = 100;
        placer = std::make_unique<LinePlacer>(attrs, box, nullptr);
    }
    // Places paragraphs of the given line counts until one does not fit.
    void run(const std::vector<ParaSetup>& paragraphs, const std::vector<std::size_t>& sizes) {
        std::uint64_t start = 0;
        setups = paragraphs;
        for (std::size_t p = 0; p < sizes.size(); ++p) {
            auto lines = paragraph_lines(p, sizes[p], start);
            start += 10 * sizes[p] + 1;
            counts.push_back(sizes[p]);
            PlacementParagraph para{&setups[p], {}, 0, sizes[p]};
            if (placer->place(lines, para) < lines.size()) break;
        }
        placer->apply_keep_options(setups, counts, [&](std::uint64_t i) {
            return paragraph_attrs(attrs, i);
        });
    }
};

ParaSetup plain() {
    ParaSetup s;
    s.leading = 10;
    return s;
}

}  // namespace

TEST(LinePlacement, BaselineAtTheToleranceStillFits) {
    // First baseline 8 (0.8 of the size), then every 10: the third line sits at 28.
    for (const auto& [height, placed] : std::vector<std::pair<double, std::size_t>>{
             {27.99, 3}, {27.98, 2}, {28.0, 3}}) {
        Walk w(attrs_10(), height);
        w.run({plain()}, {5});
        EXPECT_EQ(w.placer->placed.size(), placed) << height;
        EXPECT_TRUE(w.placer->overflowed);
        EXPECT_EQ(w.placer->overflow_offset, 10 * placed);
    }
}

TEST(LinePlacement, SpaceBetweenParagraphsAndSnapToBaselineGrid) {
    AreaAttrs a = attrs_10();
    a.has_baseline_grid = true;
    a.grid_start = 0;
    a.grid_increment = 12;
    Walk w(a, 200);
    ParaSetup first = plain(), second = plain();
    first.space_after = 3;
    second.space_before = 4;
    second.grid_align = 1;  // baseline
    w.run({first, second}, {1, 2});
    ASSERT_EQ(w.placer->placed.size(), 3u);
    EXPECT_DOUBLE_EQ(w.placer->placed[0].baseline, 8);
    // 8 + 10 + 3 + 4 = 25 snaps to 36; then 46 snaps to 48.
    EXPECT_DOUBLE_EQ(w.placer->placed[1].baseline, 36);
    EXPECT_DOUBLE_EQ(w.placer->placed[2].baseline, 48);
    EXPECT_TRUE(w.placer->grid_used);
    EXPECT_EQ(w.placer->counters.baseline_grid_snaps, 2u);
}

TEST(LinePlacement, KeepOptionsPullLinesBack) {
    struct Case {
        const char* name;
        ParaSetup second;
        std::vector<std::size_t> sizes;
        double height;
        std::size_t placed_after;
        std::uint32_t pulled;
        std::uint32_t unmet;
    };
    ParaSetup keep_first = plain();
    keep_first.keep_together = true;
    keep_first.keep_first = 3;
    keep_first.keep_last = 1;
    ParaSetup keep_last = plain();
    keep_last.keep_together = true;
    keep_last.keep_first = 1;
    keep_last.keep_last = 3;
    ParaSetup keep_all = plain();
    keep_all.keep_together = true;
    keep_all.keep_all = true;
    // Lines at 8, 18, ...: a height of 38 holds four lines.
    const std::vector<Case> cases = {
        {"first 3 with two fitting: whole paragraph back", keep_first, {2, 4}, 38, 2, 2, 0},
        {"last 3 with 4 of 5 fitting: two lines back", keep_last, {0, 5}, 38, 2, 2, 0},
        {"keep all, started here", keep_all, {1, 6}, 38, 1, 3, 0},
        {"every line would go: unmet", keep_all, {0, 6}, 38, 4, 0, 1},
        {"no keep: nothing moves", plain(), {2, 4}, 38, 4, 0, 0},
    };
    for (const Case& c : cases) {
        Walk w(attrs_10(), c.height);
        std::vector<ParaSetup> setups = {plain(), c.second};
        std::vector<std::size_t> sizes = c.sizes;
        if (sizes[0] == 0) {  // the kept paragraph alone
            setups.erase(setups.begin());
            sizes.erase(sizes.begin());
        }
        w.run(setups, sizes);
        EXPECT_EQ(w.placer->placed.size(), c.placed_after) << c.name;
        EXPECT_EQ(w.placer->pulled_back, c.pulled) << c.name;
        EXPECT_EQ(w.placer->unmet_keeps, c.unmet) << c.name;
    }
}

TEST(LinePlacement, KeepWithNextTakesTheLastLineAlong) {
    Walk w(attrs_10(), 38);
    ParaSetup heading = plain();
    heading.keep_with_next = 1;
    w.run({plain(), heading, plain()}, {2, 2, 3});
    // Four lines fit; the heading ended on line 4 and goes on with the next paragraph.
    ASSERT_EQ(w.placer->placed.size(), 3u);
    EXPECT_EQ(w.placer->pulled_back, 1u);
    EXPECT_EQ(w.placer->overflow_offset, 31u);
}

TEST(LinePlacement, VerticalJustification) {
    struct Case {
        std::string mode;
        double limit;
        std::vector<std::size_t> sizes;
        std::vector<double> baselines;
    };
    // Height 60: lines at 8, 18, 28; free depth 60 - (28 - 8 + 10 + 0) = 30.
    const std::vector<Case> cases = {
        {"center", 0, {3}, {23, 33, 43}},
        {"bottom", 0, {3}, {38, 48, 58}},
        {"justify", 0, {1, 2}, {8, 33, 58}},
        // Two paragraph starts would take 30 each, the limit allows 5: the rest 25 spreads.
        {"justify", 5, {1, 2}, {8, 8 + 10 + 5 + 12.5, 58}},
        {"justify", 0, {1}, {8}},
        {"top", 0, {3}, {8, 18, 28}},
    };
    for (const Case& c : cases) {
        AreaAttrs a = attrs_10();
        a.valign = c.mode;
        a.vjustify_limit = c.limit;
        Walk w(a, 60);
        std::vector<ParaSetup> setups(c.sizes.size(), plain());
        w.run(setups, c.sizes);
        w.placer->justify_vertically();
        ASSERT_EQ(w.placer->placed.size(), c.baselines.size()) << c.mode;
        for (std::size_t i = 0; i < c.baselines.size(); ++i)
            EXPECT_NEAR(w.placer->placed[i].baseline, c.baselines[i], 1e-9) << c.mode << " " << i;
    }
}

TEST(LinePlacement, NoVerticalJustificationOnGridsOrWithObstacles) {
    AreaAttrs snapped = attrs_10();
    snapped.valign = "bottom";
    snapped.has_baseline_grid = true;
    snapped.grid_increment = 10;
    AreaAttrs wrapped = attrs_10();
    wrapped.valign = "bottom";
    wrapped.wrap_shapes.push_back({500, 500, 10, 10});  // outside the box
    for (const AreaAttrs& a : {snapped, wrapped}) {
        Walk w(a, 60);
        ParaSetup s = plain();
        s.grid_align = 1;
        w.run({s}, {2});
        const double before = w.placer->placed[0].baseline;
        w.placer->justify_vertically();
        EXPECT_EQ(w.placer->placed[0].baseline, before);
    }
}

TEST(LinePlacement, WrappedAreaJustifiesByRecomposing) {
    // A stand-in composition: n lines every 10 + extra from 8 + shift; lines past 60 overflow.
    std::vector<ComposedLine> lines;
    std::uint64_t overflow = 30;
    double first = 8;
    int composes = 0;
    WrapRecomposition wrap;
    wrap.lines = &lines;
    wrap.overflow_offset = &overflow;
    wrap.first_baseline = &first;
    wrap.compose = [&](double shift, double line_extra, double) {
        ++composes;
        lines = paragraph_lines(0, 3, 0);
        for (std::size_t i = 0; i < 3; ++i)
            lines[i].baseline = 8 + shift + static_cast<double>(i) * (10 + line_extra);
        overflow = lines.back().baseline > 60.01 ? 20 : 30;
        if (overflow == 20) lines.pop_back();
    };
    AreaContentBox box;
    box.height = 60;
    box.width = 100;
    for (const std::string mode : {"bottom", "center", "justify"}) {
        AreaAttrs a = attrs_10();
        a.valign = mode;
        composes = 0;
        wrap.compose(0, 0, 0);
        const AreaVerticalJustification v = justify_wrapped_area(wrap, a, box);
        EXPECT_TRUE(v.applied) << mode;
        ASSERT_EQ(lines.size(), 3u) << mode;
        const double expected_last = mode == "center" ? 43 : 58;
        EXPECT_NEAR(lines.back().baseline, expected_last, 0.2) << mode;
        EXPECT_LE(composes, mode == "justify" ? 14 : 11) << mode;
    }
}
