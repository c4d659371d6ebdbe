// One layout pass and the driver over generated stories and frame chains: the record invariants
// over a table of small stories, thread order and spans over linked frames, frame limits and
// footnote reserves, the trace of a first layout, the hyphenation exceptions every area shares,
// the frame-done notices, nested calls and the thread's slots after an exception.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "svgscene/core/perf_scope.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/text/layout/story_layout_invariants.h"
#include "text/layout/block_flow.h"
#include "text/layout/cell_recording.h"
#include "text/layout/story_layout_driver.h"
#include "text/story/style_memo.h"

namespace fx = qv::test::modelfx;
using idml::proxy::StoryLayout;

namespace {

// Half an em per byte: exact, font-free widths.
const svgscene::AreaMeasureFn kMeasure = [](const std::string& text, const svgscene::AreaFont& f) {
    return static_cast<double>(text.size()) * f.size * 0.5;
};

std::string frame(const std::string& self, const std::string& prev, const std::string& next,
                  double w, double h, const std::string& extra = "") {
    std::string attrs = " ParentStory=\"u1\"";
    if (!prev.empty()) attrs += " PreviousTextFrame=\"" + prev + "\"";
    if (!next.empty()) attrs += " NextTextFrame=\"" + next + "\"";
    return "\t\t" + fx::item("TextFrame", self, 0, 0, w, h, "1 0 0 1 0 0", extra, attrs) + "\n";
}

// Frames f0 … f(n-1) of w × h threaded in order.
std::string chain(std::size_t n, double w, double h, const std::string& extra = "") {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string prev = i == 0 ? "" : "f" + std::to_string(i - 1);
        const std::string next = i + 1 == n ? "n" : "f" + std::to_string(i + 1);
        out += frame("f" + std::to_string(i), prev, next, w, h, extra);
    }
    return out;
}

std::string paragraphs(const std::vector<std::string>& texts, const std::string& para_attrs = "") {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += "<ParagraphStyleRange" + para_attrs +
               "><CharacterStyleRange PointSize=\"10\"><Content>" + texts[i] + "</Content>" +
               (i + 1 < texts.size() ? "<Br/>" : "") +
               "</CharacterStyleRange></ParagraphStyleRange>";
    return out;
}

struct Fixture {
    fx::Doc doc;
    idml::StoryModel story;
    Fixture(const std::string& frames, const std::string& body,
            const std::string& designmap_extra = "")
        : doc([&] {
              auto parts = fx::with("Spreads/Spread_sa.xml",
                                    fx::spread_part("sa", fx::page("pa1", 0) + frames));
              parts["Stories/Story_u1.xml"] = std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                              ">\n<Story Self=\"u1\">" + body +
                                              "</Story>\n</idPkg:Story>\n";
              if (!designmap_extra.empty()) parts["designmap.xml"] = fx::designmap(designmap_extra);
              return parts;
          }()) {
        story = doc.model->story_by_self("u1");
    }
    StoryLayout layout() {
        return idml::proxy::layout_story(*doc.model, story, kMeasure, true, nullptr);
    }
};

}  // namespace

TEST(StoryLayoutPass, SmallStoriesKeepTheRecordInvariants) {
    struct Case {
        const char* name;
        std::string frames;
        std::string body;
        bool overset;
    };
    const std::vector<Case> cases = {
        {"empty story", chain(1, 100, 48), "", false},
        {"empty last paragraph", chain(1, 100, 48), paragraphs({"one two", ""}), false},
        {"one line", chain(1, 100, 48), paragraphs({"one two"}), false},
        {"longer than its chain", chain(2, 100, 24),
         paragraphs(std::vector<std::string>(9, "word word")), true},
        {"cell of zero width", chain(1, 0, 48), paragraphs({"aa bb"}), false},
        {"two columns",
         frame("f0", "", "n", 200, 24,
               "<TextFramePreference TextColumnCount=\"2\" TextColumnGutter=\"0\"/>"),
         paragraphs({[] {
             std::string text;
             for (int i = 0; i < 40; ++i) text += "ab ";
             return text;
         }()}),
         true},
        {"drop cap", chain(1, 100, 96),
         paragraphs({"Drop caps here and more words"},
                    " DropCapCharacters=\"1\" DropCapLines=\"2\""),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.frames, c.body);
        const StoryLayout layout = fixture.layout();
        qv::test::expect_layout_invariants(layout);
        EXPECT_EQ(layout.overset, c.overset);
        qv::test::expect_thread_order(layout);
        EXPECT_EQ(idml::proxy::overset_length(layout),
                  c.overset ? layout.text.size() - qv::test::last_line_end(layout) : 0);
        if (c.overset) {
            // The last composed cell keeps the text that did not fit.
            EXPECT_EQ(layout.cell_spans.back().end, layout.text.size());
        }
    }
}

TEST(StoryLayoutPass, AStoryWithoutFramesIsNotComposedButHasItsText) {
    Fixture fixture("", paragraphs({"no frame"}));
    const StoryLayout layout = fixture.layout();
    EXPECT_FALSE(layout.composed);
    EXPECT_EQ(layout.text, "no frame");
    EXPECT_TRUE(layout.frames.empty());
}

TEST(StoryLayoutPass, NoMeasureOrNoElementGivesALayoutThatIsNotComposed) {
    Fixture fixture(chain(1, 100, 48), paragraphs({"text"}));
    const StoryLayout unmeasured =
        idml::proxy::layout_story(*fixture.doc.model, fixture.story, {}, true, nullptr);
    EXPECT_FALSE(unmeasured.composed);
    EXPECT_TRUE(unmeasured.text.empty());
    const StoryLayout unbound =
        idml::proxy::layout_story(*fixture.doc.model, idml::StoryModel{}, kMeasure, true, nullptr);
    EXPECT_FALSE(unbound.composed);
}

TEST(StoryLayoutPass, LinkedFramesHoldTheirLinesInThreadOrder) {
    std::vector<std::string> texts;
    for (int i = 0; i < 14; ++i) texts.push_back("paragraph " + std::to_string(i) + " of words");
    Fixture fixture(chain(4, 100, 36), paragraphs(texts));
    const StoryLayout layout = fixture.layout();
    qv::test::expect_layout_invariants(layout);
    qv::test::expect_thread_order(layout);
    ASSERT_EQ(layout.frames.size(), 4u);
    for (std::size_t f = 0; f < 4; ++f) {
        const auto& frame = layout.frames[f];
        EXPECT_EQ(frame.frame_self, "f" + std::to_string(f));
        EXPECT_EQ(frame.lines.size(), 3u);  // three 12-point lines in 36 points
        EXPECT_EQ(frame.previous_self, f == 0 ? "" : "f" + std::to_string(f - 1));
        EXPECT_EQ(frame.next_self, f == 3 ? "" : "f" + std::to_string(f + 1));  // "n": none
        for (const auto& line : frame.lines) EXPECT_EQ(line.frame, static_cast<std::int32_t>(f));
    }
    EXPECT_TRUE(layout.overset);
    EXPECT_EQ(idml::proxy::overset_length(layout),
              layout.text.size() - qv::test::last_line_end(layout));
}

TEST(StoryLayoutPass, FrameLimitsAndFootnoteReservesCutCellsToZeroAtMost) {
    Fixture fixture(chain(2, 100, 48), paragraphs({"one", "two", "three", "four", "five", "six"}));
    idml::DocModel& model = *fixture.doc.model;
    // A limit above the first frame's top leaves its cell no height; the second is unlimited.
    const std::vector<double> limits = {-5, std::numeric_limits<double>::infinity()};
    const StoryLayout limited = idml::proxy::layout_story_once(model, fixture.story, kMeasure, true,
                                                               nullptr, nullptr, &limits);
    ASSERT_TRUE(limited.composed);
    EXPECT_EQ(limited.cells[0].height, 0);
    EXPECT_EQ(limited.cells[1].height, 48);

    const std::vector<double> reserves = {100, 12};
    const StoryLayout reserved = idml::proxy::layout_story_once(model, fixture.story, kMeasure,
                                                                true, nullptr, &reserves, nullptr);
    ASSERT_TRUE(reserved.composed);
    EXPECT_EQ(reserved.cells[0].height, 0);
    EXPECT_EQ(reserved.cell_trims, (std::vector<double>{48, 12}));
    EXPECT_EQ(reserved.cells[1].height, 36);
    qv::test::expect_layout_invariants(reserved);
}

namespace {

std::mutex g_trace_mutex;
std::vector<std::pair<std::uint64_t, std::string>>* g_trace = nullptr;
std::uint64_t g_next_token = 0;

std::uint64_t trace_begin() { return ++g_next_token; }
void trace_end(std::uint64_t token, const char* label, const char*) {
    const std::lock_guard<std::mutex> lock(g_trace_mutex);
    if (g_trace) g_trace->emplace_back(token, label);
}

}  // namespace

TEST(StoryLayoutPass, TheTraceOfAFirstLayoutNamesItsPhasesInOrder) {
    Fixture fixture(chain(2, 100, 24), paragraphs({"alpha beta", "gamma delta epsilon"}));
    std::vector<std::pair<std::uint64_t, std::string>> trace;
    g_trace = &trace;
    g_next_token = 0;
    svgscene::perf_begin_hook = trace_begin;
    svgscene::perf_end_hook = trace_end;
    const StoryLayout layout = idml::proxy::layout_story_once(
        *fixture.doc.model, fixture.story, kMeasure, true, nullptr, nullptr, nullptr);
    svgscene::perf_begin_hook = nullptr;
    svgscene::perf_end_hook = nullptr;
    g_trace = nullptr;
    ASSERT_TRUE(layout.composed);
    std::sort(trace.begin(), trace.end());  // tokens count the scopes in the order they began
    std::vector<std::string> phases;
    for (const auto& [token, label] : trace)
        if (label.rfind("idml: story", 0) == 0) phases.push_back(label);
    EXPECT_EQ(phases, (std::vector<std::string>{"idml: story layout", "idml: story flatten",
                                                "idml: story range contexts", "idml: story census",
                                                "idml: story cell attrs", "idml: story block flow",
                                                "idml: story frames"}));
}

TEST(StoryLayoutPass, EveryAreaSharesTheDocumentsHyphenationExceptions) {
    // The exception breaks "hyphenation" where the patterns would not ("hyph-ena-tion").
    Fixture fixture(chain(2, 100, 24), paragraphs({"hyphenation hyphenation hyphenation words"}),
                    "<HyphenationException Self=\"he\" Name=\"English: USA\" "
                    "AddedExceptions=\"hyph~ena~tion\"/>");
    const StoryLayout layout = fixture.layout();
    ASSERT_TRUE(layout.composed);
    ASSERT_NE(layout.hyphen_exceptions, nullptr);
    EXPECT_EQ(layout.hyphen_exceptions->at("hyphenation"), (std::vector<std::uint64_t>{4, 7}));
    ASSERT_NE(layout.cell_attrs_memo, nullptr);
    ASSERT_EQ(layout.cell_attrs_memo->attrs.size(), layout.cells.size());
    for (const svgscene::AreaAttrs& attrs : layout.cell_attrs_memo->attrs)
        EXPECT_EQ(attrs.hyphen_exceptions.get(), layout.hyphen_exceptions.get());
}

TEST(StoryLayoutPass, FrameDoneTellsEachFrameWhoseLastCellIsComposed) {
    Fixture fixture(chain(3, 100, 24), paragraphs({"one two three four five six seven"}));
    std::vector<std::string> done;
    idml::proxy::LayoutSink sink;
    sink.frame_done = [&done](const std::string& self) { done.push_back(self); };
    const StoryLayout layout =
        idml::proxy::layout_story(*fixture.doc.model, fixture.story, kMeasure, true, &sink);
    ASSERT_TRUE(layout.composed);
    EXPECT_EQ(done, (std::vector<std::string>{"f0", "f1", "f2"}));
    EXPECT_EQ(idml::proxy::current_layout_sink(), nullptr);
}

TEST(StoryLayoutPass, ANestedLayoutKeepsTheOuterMemo) {
    Fixture fixture(chain(1, 100, 48), paragraphs({"nested"}));
    idml::DocModel& model = *fixture.doc.model;
    idml::proxy::StyleMemo* outer_memo = nullptr;
    bool nested_done = false;
    // The outer layout's measure lays the story out again, once, from inside the outer call.
    svgscene::AreaMeasureFn outer_measure = [&](const std::string& text,
                                                const svgscene::AreaFont& font) {
        if (!nested_done) {
            nested_done = true;
            outer_memo = idml::proxy::installed_style_memo();
            EXPECT_NE(outer_memo, nullptr);
            const StoryLayout inner =
                idml::proxy::layout_story(model, fixture.story, kMeasure, true, nullptr);
            EXPECT_TRUE(inner.composed);
            EXPECT_EQ(idml::proxy::installed_style_memo(), outer_memo);
        }
        return kMeasure(text, font);
    };
    const StoryLayout layout =
        idml::proxy::layout_story(model, fixture.story, outer_measure, true, nullptr);
    EXPECT_TRUE(layout.composed);
    EXPECT_TRUE(nested_done);
    EXPECT_EQ(idml::proxy::installed_style_memo(), nullptr);
}

TEST(StoryLayoutPass, TheThreadsSlotsAreRestoredWhenAPassThrows) {
    Fixture fixture(chain(1, 100, 48), paragraphs({"throws"}));
    const svgscene::AreaMeasureFn throwing = [](const std::string&,
                                                const svgscene::AreaFont&) -> double {
        throw std::runtime_error("measure failed");
    };
    idml::proxy::LayoutSink sink;
    EXPECT_THROW(
        (void)idml::proxy::layout_story(*fixture.doc.model, fixture.story, throwing, true, &sink),
        std::runtime_error);
    EXPECT_EQ(idml::proxy::current_layout_sink(), nullptr);
    EXPECT_EQ(idml::proxy::installed_style_memo(), nullptr);
    // And the thread lays out normally afterwards.
    EXPECT_TRUE(fixture.layout().composed);
}

TEST(StoryLayoutPass, ALineBottomCountsANegativeSizeAsZero) {
    idml::proxy::LayoutLine line;
    line.baseline = 20;
    line.height = 12;
    line.size = -10;
    EXPECT_EQ(idml::proxy::line_bottom(line), 32);
    line.size = 10;
    EXPECT_EQ(idml::proxy::line_bottom(line), 24);
}

TEST(StoryLayoutPass, BalancedColumnsShareTheLastFramesLines) {
    const std::string two_columns =
        "<TextFramePreference TextColumnCount=\"2\" TextColumnGutter=\"0\" "
        "VerticalBalanceColumns=\"true\"/>";
    // Six lines of twenty bytes: all in the first column until the columns are balanced.
    const std::vector<std::string> six(6, "abcd efgh ijkl mnop");
    Fixture fixture(frame("f0", "", "n", 200, 120, two_columns), paragraphs(six));
    const StoryLayout layout = fixture.layout();
    qv::test::expect_layout_invariants(layout);
    EXPECT_FALSE(layout.overset);
    EXPECT_EQ(layout.balanced_frames, 1u);
    EXPECT_EQ(layout.balance_skipped, 0u);
    ASSERT_EQ(layout.frames.size(), 1u);
    std::size_t per_column[2] = {0, 0};
    for (const auto& line : layout.frames[0].lines) ++per_column[line.column];
    EXPECT_EQ(per_column[0], 3u);
    EXPECT_EQ(per_column[1], 3u);
    // The clamped cells still hold the text, and no lower than the search allowed: three lines
    // take the first baseline at the ascent (8) and two leadings of 12, within the composer's
    // 0.01 bottom tolerance.
    EXPECT_LT(layout.cells[0].height, 32 + 0.05);
    EXPECT_GE(layout.cells[0].height, 32 - 0.01);

    // An overset story asks in vain and counts as skipped; a one-column frame is no candidate.
    Fixture overset(frame("f0", "", "n", 200, 24, two_columns), paragraphs(six));
    const StoryLayout crowded = overset.layout();
    EXPECT_TRUE(crowded.overset);
    EXPECT_EQ(crowded.balanced_frames, 0u);
    EXPECT_EQ(crowded.balance_skipped, 1u);
    Fixture single(
        frame("f0", "", "n", 200, 120, "<TextFramePreference VerticalBalanceColumns=\"true\"/>"),
        paragraphs(six));
    const StoryLayout one = single.layout();
    EXPECT_EQ(one.balanced_frames, 0u);
    EXPECT_EQ(one.balance_skipped, 0u);
}

TEST(StoryLayoutPass, FramesWhoseColumnsReshapeAfterComposingAreCountedOnce) {
    struct Case {
        std::string preference;
        std::uint64_t flagged;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"<TextFramePreference IgnoreWrap=\"true\"/>", 0},
        {"<TextFramePreference VerticalBalanceColumns=\"true\"/>", 2},
        {"<TextFramePreference UseFlexibleColumnWidth=\"true\"/>", 2},
        {"<TextFramePreference VerticalBalanceColumns=\"true\" "
         "UseFlexibleColumnWidth=\"true\"/>",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preference);
        Fixture fixture(chain(2, 200, 120, c.preference), paragraphs({"abcd efgh"}));
        EXPECT_EQ(fixture.layout().frames_flagged, c.flagged);
    }
}

TEST(StoryLayoutPass, ABlockWithinTheToleranceOfACellsBottomStartsInTheNextCell) {
    StoryLayout layout;
    for (int c = 0; c < 2; ++c) {
        idml::proxy::LayoutCell cell;
        cell.frame = c;
        cell.y = 100.0 * c;
        cell.width = 50;
        cell.height = 40;
        layout.cells.push_back(cell);
    }
    idml::proxy::BlockFlowContext context;
    context.layout = &layout;
    struct Case {
        double y;
        std::uint64_t cell;
        double expected_y;
        bool remains;
    };
    for (const Case c : {Case{40 - 1e-10, 1, 100, true}, Case{40 - 1e-8, 0, 40 - 1e-8, true},
                         Case{39, 0, 39, true}}) {
        idml::proxy::BlockFlow flow(context);
        flow.position.y = c.y;
        EXPECT_EQ(flow.skip_full_cells(), c.remains) << c.y;
        EXPECT_EQ(flow.position.cell, c.cell) << c.y;
        EXPECT_EQ(flow.position.y, c.expected_y) << c.y;
    }
    // Past the last cell's bottom no cell remains.
    idml::proxy::BlockFlow flow(context);
    flow.position.cell = 1;
    flow.position.y = 140;
    EXPECT_FALSE(flow.skip_full_cells());
    EXPECT_EQ(flow.position.cell, 2u);
}

TEST(StoryLayoutPass, RightToLeftLinesAreFinishedAndLatinLinesLeftAlone) {
    Fixture fixture(chain(1, 400, 48),
                    paragraphs({"abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def"},
                               " ParagraphDirection=\"RightToLeftDirection\"") +
                        "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\"><Content>"
                        "plain latin</Content></CharacterStyleRange></ParagraphStyleRange>");
    const StoryLayout layout = fixture.layout();
    ASSERT_TRUE(layout.composed);
    ASSERT_EQ(layout.frames.size(), 1u);
    const auto& lines = layout.frames[0].lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].rtl);
    EXPECT_GE(lines[0].visual_runs.size(), 2u);
    EXPECT_FALSE(lines[1].rtl);
    EXPECT_TRUE(lines[1].visual_runs.empty());
    EXPECT_TRUE(lines[1].spans.empty());
}

TEST(StoryLayoutPass, AnEditedRangeShowsInTheNextLayoutThroughTheKeptMemo) {
    Fixture fixture(chain(1, 200, 96), paragraphs({"first", "second"}));
    idml::proxy::StyleMemo kept;
    const idml::proxy::DesignatedMemoSwap lend(&kept);
    const StoryLayout before = fixture.layout();
    ASSERT_TRUE(before.composed);
    ASSERT_EQ(before.runs.back().attrs.point_size, 10);
    const std::uint64_t range = before.runs.back().character_range;
    ASSERT_TRUE(fixture.doc.commit([&](idml::PackageTransaction& t) {
        t.set_attr(fixture.story.part, range, "PointSize", std::string("14"));
    }));
    const StoryLayout after = fixture.layout();
    ASSERT_TRUE(after.composed);
    EXPECT_EQ(after.runs.back().attrs.point_size, 14);
    EXPECT_EQ(after.frames[0].lines.back().size, 14);
    EXPECT_EQ(after.runs.front().attrs.point_size, 10);
}

TEST(StoryLayoutPass, TablesAndColumnSpansAreRecordedAndTheTextAroundThemFlows) {
    const std::string psr_span =
        "<ParagraphStyleRange SpanColumnType=\"SpanColumns\"><CharacterStyleRange PointSize=\"10\">"
        "<Content>before</Content><Table Self=\"t1\"/><Content>after</Content>"
        "</CharacterStyleRange></ParagraphStyleRange>";
    Fixture with_table(chain(1, 100, 48), psr_span);
    const StoryLayout layout = with_table.layout();
    ASSERT_TRUE(layout.composed);
    EXPECT_EQ(layout.span_unsupported, 1u);
    ASSERT_EQ(layout.flow_records.size(), 3u);
    EXPECT_FALSE(layout.flow_records[0].is_table);
    EXPECT_TRUE(layout.flow_records[1].is_table);
    EXPECT_EQ(layout.text_block_count, 2u);
    ASSERT_EQ(layout.frames[0].lines.size(), 2u);
    EXPECT_EQ(layout.frames[0].lines[1].text, "after");
    EXPECT_FALSE(layout.overset);
    EXPECT_EQ(layout.shared_runs, nullptr);  // only a whole-story block keeps its run list

    // Without a table the span paragraph is no refusal, and the one block keeps its runs.
    Fixture plain(chain(1, 100, 48), paragraphs({"spanning"}, " SpanColumnType=\"SpanColumns\""));
    const StoryLayout single = plain.layout();
    EXPECT_EQ(single.span_unsupported, 0u);
    ASSERT_NE(single.shared_runs, nullptr);
    EXPECT_EQ(single.shared_runs->size(), single.runs.size());
}

TEST(StoryLayoutPass, AVerticalChainMarksEveryRunVertical) {
    Fixture fixture(chain(1, 100, 100),
                    "<StoryPreference StoryOrientation=\"Vertical\"/>" + paragraphs({"ab", "cd"}));
    const StoryLayout layout = fixture.layout();
    ASSERT_TRUE(layout.composed);
    EXPECT_TRUE(layout.vertical_chain);
    ASSERT_FALSE(layout.runs.empty());
    for (const auto& run : layout.runs) EXPECT_TRUE(run.attrs.vertical_glyphs);
    Fixture horizontal(chain(1, 100, 100), paragraphs({"ab"}));
    const StoryLayout flat = horizontal.layout();
    EXPECT_FALSE(flat.vertical_chain);
    EXPECT_FALSE(flat.runs.front().attrs.vertical_glyphs);
}

TEST(StoryLayoutPass, SpanAndSplitParagraphsStackTheirBandsDownTwoFrames) {
    // Two frames of two 100-wide columns; 5 points per byte at size 10.
    auto paragraph = [](const std::string& attrs, const std::string& text, bool last = false) {
        return "<ParagraphStyleRange" + attrs + "><CharacterStyleRange PointSize=\"10\"><Content>" +
               text + "</Content>" + (last ? "" : "<Br/>") + "</CharacterStyleRange></ParagraphStyleRange>";
    };
    std::string tail;
    for (int i = 0; i < 120; ++i) tail += "word ";
    const std::string body =
        paragraph("", "one two three four five six") +
        paragraph(" SpanColumnType=\"SpanColumns\" SpanColumnMinSpaceBefore=\"6\" "
                  "SpanColumnMinSpaceAfter=\"4\"",
                  "a heading across the frame") +
        paragraph(" SpanColumnType=\"SplitColumns\" SpanSplitColumnCount=\"2\" "
                  "SplitColumnInsideGutter=\"10\" SplitColumnOutsideGutter=\"0\"",
                  "aa bb cc dd ee ff gg hh") +
        paragraph("", tail, true);
    Fixture fixture(chain(2, 210, 100, "<TextFramePreference TextColumnCount=\"2\" "
                                       "TextColumnGutter=\"10\"/>"),
                    body);
    const StoryLayout layout = fixture.layout();
    ASSERT_TRUE(layout.composed);
    qv::test::expect_layout_invariants(layout);
    ASSERT_TRUE(layout.cells_rebuilt);
    ASSERT_EQ(layout.area_records.size(), 4u);
    const auto& bands = layout.area_records;
    EXPECT_EQ(bands[0].kind, 0);
    EXPECT_EQ(bands[1].kind, 1);
    EXPECT_EQ(bands[2].kind, 2);
    EXPECT_EQ(bands[3].kind, 0);
    EXPECT_EQ(layout.span_flow_bands, 1u);
    EXPECT_EQ(layout.span_flow_splits, 1u);
    EXPECT_EQ(layout.cell_flags.size(), layout.cells.size());
    // Bands stack: each settled one starts at or below where the previous ended, with the span's
    // space before and after.
    for (std::size_t b = 0; b + 1 < bands.size(); ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(bands[b].settled);
        EXPECT_EQ(bands[b].frame, 0);
        EXPECT_GE(bands[b + 1].top, bands[b].bottom - 1e-9);
        EXPECT_EQ(layout.cell_flags[bands[b].first_cell], 1);
    }
    EXPECT_GE(bands[1].top, bands[0].bottom + 6 - 1e-9);
    EXPECT_GE(bands[2].top, bands[1].bottom + 4 - 1e-9);
    EXPECT_TRUE(bands[0].balanced);  // a single-column group before others is balanced
    EXPECT_FALSE(bands[3].settled);  // the last single-column group keeps every frame left
    // The span band is one cell across both columns; the split band cuts each column in two.
    EXPECT_EQ(bands[1].cell_count, 1u);
    EXPECT_DOUBLE_EQ(layout.cells[bands[1].first_cell].width, 210);
    EXPECT_EQ(bands[2].cell_count, 4u);
    EXPECT_DOUBLE_EQ(layout.cells[bands[2].first_cell].width, 45);
    // The heading's lines stand in the span cell, and the long tail reaches the second frame.
    for (const auto& line : layout.frames[0].lines)
        if (line.start >= 28 && line.start < 55)
            EXPECT_EQ(static_cast<std::uint64_t>(line.cell), bands[1].first_cell) << line.start;
    ASSERT_EQ(layout.frames.size(), 2u);
    EXPECT_FALSE(layout.frames[1].lines.empty());
}

TEST(StoryLayoutPass, ABandThatReachesItsFrameBottomSendsTheNextGroupOn) {
    auto layout_with_space_after = [](double after) {
        const std::string body =
            "<ParagraphStyleRange SpanColumnType=\"SpanColumns\" SpanColumnMinSpaceAfter=\"" +
            std::to_string(after) +
            "\"><CharacterStyleRange PointSize=\"10\"><Content>head</Content><Br/>"
            "</CharacterStyleRange></ParagraphStyleRange>"
            "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\"><Content>body text"
            "</Content></CharacterStyleRange></ParagraphStyleRange>";
        Fixture fixture(chain(2, 100, 100), body);
        return fixture.layout();
    };
    const StoryLayout probe = layout_with_space_after(0);
    ASSERT_EQ(probe.area_records.size(), 2u);
    const double bottom = probe.area_records[0].bottom;
    ASSERT_GT(bottom, 0);
    ASSERT_LT(bottom, 50);
    EXPECT_FALSE(probe.area_records[0].balanced);  // a span band is one cell
    EXPECT_EQ(probe.area_records[1].frame, 0);

    const StoryLayout short_of_it = layout_with_space_after(99 - bottom);
    EXPECT_EQ(short_of_it.area_records.at(1).frame, 0);
    EXPECT_NEAR(short_of_it.area_records.at(1).top, 99, 1e-6);

    const StoryLayout reaching = layout_with_space_after(100 - bottom);
    ASSERT_EQ(reaching.area_records.size(), 2u);
    EXPECT_EQ(reaching.area_records[1].frame, 1);
    EXPECT_EQ(reaching.area_records[1].top, 0);
    EXPECT_FALSE(reaching.frames[1].lines.empty());
}

TEST(StoryLayoutPass, TablesArePlacedBelowTheirTextOrRecordedWithTheirReason) {
    const auto story_with = [](const std::string& before, const std::string& table) {
        return "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\"><Content>" + before +
               "</Content>" + table +
               "<Content>after</Content></CharacterStyleRange></ParagraphStyleRange>";
    };
    const std::string table =
        "<Table Self=\"t1\" SpaceBefore=\"4\" SpaceAfter=\"2\">"
        "<Row Self=\"t1r0\" Name=\"0\" SingleRowHeight=\"10\" AutoGrow=\"false\"/>"
        "<Row Self=\"t1r1\" Name=\"1\" SingleRowHeight=\"10\" AutoGrow=\"false\"/>"
        "<Column Self=\"t1c0\" Name=\"0\" SingleColumnWidth=\"80\"/>"
        "<Cell Self=\"t1i0\" Name=\"0:0\"/><Cell Self=\"t1i1\" Name=\"0:1\"/></Table>";

    Fixture placed(chain(1, 100, 100), story_with("before", table));
    const StoryLayout layout = placed.layout();
    ASSERT_TRUE(layout.composed);
    ASSERT_EQ(layout.tables.size(), 1u);
    const auto& t = layout.tables[0];
    EXPECT_EQ(t.reason, "");
    EXPECT_EQ(t.table_self, "t1");
    EXPECT_DOUBLE_EQ(t.space_before_used, 4);
    ASSERT_EQ(t.chunks.size(), 1u);
    EXPECT_EQ(t.chunks[0].cells_end - t.chunks[0].cells_begin, 2u);
    const double table_bottom = t.chunks[0].y + t.chunks[0].height;
    ASSERT_EQ(layout.frames[0].lines.size(), 2u);
    EXPECT_EQ(layout.frames[0].lines[1].text, "after");
    EXPECT_GE(layout.frames[0].lines[1].top() + 1e-9, table_bottom + 2);

    // A table the chain has no room left for is overset before it starts.
    Fixture full(chain(1, 100, 12), story_with("one two three four five six seven", table));
    const StoryLayout overset = full.layout();
    ASSERT_EQ(overset.tables.size(), 1u);
    EXPECT_TRUE(overset.tables[0].overset_before);
    EXPECT_EQ(overset.tables[0].reason,
              "the story ran out of frames before this table: it is overset, not malformed");
    EXPECT_TRUE(overset.overset);

    // A table without rows is refused with the model's reason and takes no room.
    Fixture empty(chain(1, 100, 100), story_with("before", "<Table Self=\"t2\"/>"));
    const StoryLayout refused = empty.layout();
    ASSERT_EQ(refused.tables.size(), 1u);
    EXPECT_EQ(refused.tables[0].reason, "the table has no <Row> or no <Column> child");
    EXPECT_EQ(refused.tables_refused, 1u);
}

TEST(StoryLayoutPass, FootnotesAreNumberedInOrderAndStandBelowTheTextOfTheirCell) {
    const std::string note = "<Footnote><ParagraphStyleRange><CharacterStyleRange PointSize=\"10\">"
                             "<Content>note</Content></CharacterStyleRange></ParagraphStyleRange>"
                             "</Footnote>";
    const std::string body = "<ParagraphStyleRange><CharacterStyleRange PointSize=\"10\">"
                             "<Content>one</Content>" + note + "<Content>two</Content>" + note +
                             "</CharacterStyleRange></ParagraphStyleRange>";
    Fixture fixture(chain(1, 100, 100), body);
    const StoryLayout layout = fixture.layout();
    ASSERT_TRUE(layout.composed);
    ASSERT_EQ(layout.footnotes.size(), 2u);
    EXPECT_EQ(layout.footnotes[0].number, 1);
    EXPECT_EQ(layout.footnotes[1].number, 2);
    EXPECT_EQ(layout.footnotes[0].reference_marker, "1");
    ASSERT_EQ(layout.footnote_areas.size(), 1u);
    const auto& area = layout.footnote_areas[0];
    EXPECT_EQ(area.footnote_count, 2u);
    EXPECT_TRUE(area.rule_on);
    EXPECT_DOUBLE_EQ(area.rule_y, area.top + 0.5);  // spacer 0, offset 0, weight 1
    EXPECT_LE(area.top + area.height, 100 + 1e-6);
    for (const auto& line : layout.frames[0].lines) EXPECT_LE(line.bottom(), area.top + 1e-6);
    EXPECT_GT(layout.footnotes[1].y, layout.footnotes[0].y);
    EXPECT_FALSE(layout.footnotes[0].lines.empty());
}
