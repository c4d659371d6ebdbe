// Composing a run list over areas: the joined text and run starts, the area count, the start
// rules of paragraphs that must begin a new column, frame or page, continuing from options,
// the unchanged stop, pausing by the stop hook and continuing, and overset.
#include "text/composer/run_list_composer.h"

#include <gtest/gtest.h>

#include "text/composer/paragraph_preparer.h"

using namespace svgscene;

namespace {

// Half an em per byte.
const AreaMeasureFn kMeasure = [](const std::string& text, const AreaFont& font) {
    return static_cast<double>(text.size()) * font.size * 0.5;
};

AreaRun run(const std::string& text, double size = 10) {
    AreaRun r;
    r.text = text;
    r.font.size = size;
    return r;
}

std::vector<std::uint64_t> starts(const AreaRunsReflow& r) {
    std::vector<std::uint64_t> out;
    for (const auto& a : r.areas) out.push_back(a.start);
    return out;
}

std::vector<std::uint64_t> available(const AreaRunsReflow& r) {
    std::vector<std::uint64_t> out;
    for (const auto& a : r.areas) out.push_back(a.available);
    return out;
}

AreaAttrs area(bool first_column = true, bool cell = true, std::uint32_t parity = 0,
               std::uint32_t page = 0) {
    AreaAttrs a;
    a.font.size = 10;
    a.leading = 12;
    a.first_column = first_column;
    a.flag_b = cell;
    a.value_a = parity;
    a.value_b = page;
    return a;
}

}  // namespace

TEST(RunListComposer, TextRunStartsAndAreaCount) {
    const std::vector<AreaRun> runs = {run("aaa bbb\n"), run("ccc")};
    const std::vector<AreaFrame> frames(3, AreaFrame{0, 0, 200, 100});
    AreaRunsReflow r = reflow_area_runs(runs, frames, {area(), area()}, kMeasure, nullptr, {});
    EXPECT_EQ(r.text, "aaa bbb\nccc");
    EXPECT_EQ(r.run_starts, (std::vector<std::uint64_t>{0, 8, 11}));
    EXPECT_EQ(r.areas.size(), 2u) << "the smaller of frames and attributes";
    EXPECT_EQ(r.end_area, 2u);
    EXPECT_FALSE(r.overset);
    EXPECT_EQ(r.areas[0].available, 11u);

    r = reflow_area_runs({}, frames, {area(), area(), area()}, kMeasure, nullptr, {});
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.run_starts, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(r.areas.size(), 3u) << "every area composed with empty text";

    r = reflow_area_runs(runs, {}, {area()}, kMeasure, nullptr, {});
    EXPECT_TRUE(r.areas.empty());
    EXPECT_EQ(r.run_starts.size(), 3u);
    EXPECT_TRUE(reflow_area_runs(runs, frames, {}, kMeasure, nullptr, {}).areas.empty());

    // One line of room: the last area overflows; overset only when text was left.
    const std::vector<AreaFrame> one_line(1, AreaFrame{0, 0, 200, 14});
    EXPECT_TRUE(reflow_area_runs(runs, one_line, {area()}, kMeasure, nullptr, {}).overset);
    EXPECT_FALSE(
        reflow_area_runs({run("aaa")}, one_line, {area()}, kMeasure, nullptr, {}).overset);
}

TEST(RunListComposer, StartRules) {
    // Paragraph 1 ("bbb") carries the override; area 0 holds paragraph 0 only.
    AreaParaOverride frame_break;
    frame_break.break_before = true;
    frame_break.break_kind = 2;
    AreaParaOverride page_break = frame_break;
    page_break.break_kind = 3;
    AreaParaOverride column_break = frame_break;
    column_break.break_kind = 1;
    AreaParaOverride span;
    span.second_break_before = 1;
    AreaParaOverride odd_page = page_break;
    odd_page.page_parity = 1;
    const struct {
        const char* name;
        AreaParaOverride override;
        std::vector<AreaAttrs> areas;
        std::vector<std::uint64_t> available;  // 0 for an emptied area
    } cases[] = {
        {"frame break in a second column", frame_break, {area(), area(false), area()}, {7, 0, 3}},
        {"frame break at a first column", frame_break, {area(), area(true), area()}, {7, 3, 0}},
        {"frame break in the last area", frame_break, {area(), area(false)}, {7, 3}},
        {"page break, same page", page_break,
         {area(true, true, 0, 1), area(true, true, 0, 1), area(true, true, 0, 2)}, {7, 0, 3}},
        {"page break, next page", page_break,
         {area(true, true, 0, 1), area(true, true, 0, 2), area()}, {7, 3, 0}},
        {"page break, unknown page in a first column", page_break,
         {area(), area(true), area()}, {7, 3, 0}},
        {"page break, unknown page in a second column", page_break,
         {area(), area(false), area()}, {7, 0, 3}},
        {"column break never empties", column_break, {area(), area(false), area()}, {7, 3, 0}},
        {"span break outside a cell", span, {area(), area(true, false), area()}, {7, 0, 3}},
        {"span break in a cell", span, {area(), area(true, true), area()}, {7, 3, 0}},
        {"odd page wanted, even page met", odd_page,
         {area(true, true, 1, 1), area(true, true, 2, 2), area(true, true, 1, 3)}, {7, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AreaAttrs> attrs = c.areas;
        for (AreaAttrs& a : attrs) a.para_overrides = {AreaParaOverride{}, c.override};
        const std::vector<AreaFrame> frames(attrs.size(), AreaFrame{0, 0, 200, 100});
        const AreaRunsReflow r =
            reflow_area_runs({run("aaa\nbbb")}, frames, attrs, kMeasure, nullptr, {});
        EXPECT_EQ(available(r), c.available);
        EXPECT_FALSE(r.overset);
    }
}

TEST(RunListComposer, ContinuesStopsUnchangedAndPauses) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "paragraph " + std::to_string(i) + " text\n";
    const std::vector<AreaRun> runs = {run(text)};
    const std::vector<AreaFrame> frames(8, AreaFrame{0, 0, 200, 40});  // three lines each
    const std::vector<AreaAttrs> attrs(8, area());
    std::vector<std::size_t> reported;
    const AreaRunsReflow full = reflow_area_runs(
        runs, frames, attrs, kMeasure, nullptr, [&](std::size_t i) { reported.push_back(i); });
    ASSERT_EQ(full.areas.size(), 8u);
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Continuing at area 3 from the resume point gives the same areas.
    AreaRunsOptions from3 = resume_point(full.areas, attrs, 3, nullptr);
    AreaRunsReflow rest = reflow_area_runs(runs, frames, attrs, kMeasure, &from3, {});
    EXPECT_EQ(rest.first_area, 3u);
    ASSERT_EQ(rest.areas.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(rest.areas[i], full.areas[i + 3]) << i;

    // The unchanged test as a table.
    const std::vector<std::uint64_t> previous = starts(full);
    const struct {
        const char* name;
        std::int64_t delta;
        std::uint64_t from;
        std::vector<std::int32_t> pages;
        bool stops;
    } cases[] = {
        {"equal starts", 0, 0, {}, true},
        {"shifted starts", 5, 0, {}, false},
        {"test switched off", 0, std::numeric_limits<std::uint64_t>::max(), {}, false},
        {"pages agree", 0, 0, std::vector<std::int32_t>(8, 0), true},
        {"pages differ", 0, 0, std::vector<std::int32_t>(8, 4), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AreaRunsOptions o = from3;
        o.previous_starts = previous;
        o.offset_delta = c.delta;
        o.unchanged_from = c.from;
        o.previous_pages = c.pages;
        const AreaRunsReflow r = reflow_area_runs(runs, frames, attrs, kMeasure, &o, {});
        EXPECT_EQ(r.stopped_unchanged, c.stops);
        EXPECT_EQ(r.end_area, c.stops ? 4u : 8u);
        EXPECT_EQ(r.areas.size(), c.stops ? 1u : 5u);
    }

    // Paused by the stop hook before area 5, then continued: the same as uninterrupted.
    AreaRunsSession session;
    AreaRunsOptions pause;
    pause.stop_hook = [](std::size_t i) { return i == 5; };
    pause.preparer_slot = &session;
    const AreaRunsReflow head = reflow_area_runs(runs, frames, attrs, kMeasure, &pause, {});
    EXPECT_TRUE(head.stopped_by_request);
    EXPECT_EQ(head.end_area, 5u);
    ASSERT_EQ(head.areas.size(), 5u);
    AreaRunsOptions go_on = resume_point(head.areas, attrs, 5, nullptr);
    go_on.preparer_slot = &session;
    const AreaRunsReflow tail = reflow_area_runs(runs, frames, attrs, kMeasure, &go_on, {});
    std::vector<AreaRunsReflow::AreaResult> joined = head.areas;
    joined.insert(joined.end(), tail.areas.begin(), tail.areas.end());
    EXPECT_EQ(joined, full.areas);
    EXPECT_EQ(tail.overset, full.overset);
}

TEST(RunListComposer, AnnotatedRunsGetTheirMarks) {
    auto annotation = std::make_shared<AreaAnnot>();
    annotation->ruby_on = true;
    annotation->ruby_text = "ab";
    annotation->kenten_kind = 3;
    AreaRun ruby = run("\xE6\xBC\xA2\xE5\xAD\x97");
    ruby.font.annotation = annotation;
    const std::vector<AreaRun> runs = {run("xx "), ruby, run(" yy")};
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        AreaAttrs a = area();
        a.vertical = vertical;
        const AreaRunsReflow r =
            reflow_area_runs(runs, {AreaFrame{0, 0, 300, 300}}, {a}, kMeasure, nullptr, {});
        ASSERT_EQ(r.areas.size(), 1u);
        const AreaReflow& area_result = r.areas[0].reflow;
        EXPECT_EQ(area_result.ruby_groups, 1u);
        EXPECT_EQ(area_result.ruby_characters, 2u);
        EXPECT_EQ(area_result.kenten_marks, 2u);
        std::size_t marks = 0;
        for (const AreaTspan& line : area_result.lines) {
            for (const AnnotMark& m : line.marks) {
                EXPECT_GE(m.base_start, 3u);
                EXPECT_LE(m.base_end, 9u);
                ++marks;
            }
        }
        EXPECT_EQ(marks, 4u);
    }
}
