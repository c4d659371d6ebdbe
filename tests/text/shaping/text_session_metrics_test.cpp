// Text session metrics (single-line, multi-line, path and area modes) and the caret, hit-test
// and selection-band queries over them, in UTF-8 offsets and grapheme indexes.
#include "text/shaping/text_session_metrics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/gfx/font_test_config.h"
#include "tests/text/shaping/nid_lookup.h"
#include "text/shaping/text_chunks.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

using Sizes = std::vector<std::size_t>;

class TextSessionTest : public ::testing::Test {
protected:
    void SetUp() override { qv::test::use_test_fontconfig(); }
    void open(const std::string& svg, const char* id, const std::string& text) {
        scene = std::make_unique<Scene>(parse_document(svg));
        in.scene = scene.get();
        in.nid = test::nid_of(scene->document.root, id);
        font.family = "DejaVu Sans";
        font.size = 20;
        in.font = &font;
        in.engine_slot = &engine;
        in.editor = &editor;
        editor.scene = scene.get();
        editor.nid = in.nid;
        editor.load(text);
    }
    // caret -> hit test -> caret over every grapheme index.
    void expect_round_trips() {
        for (std::size_t i = 0; i <= editor.grapheme_count(); ++i) {
            editor.setCaretIndex(i);
            Point top, bottom;
            ASSERT_TRUE(metrics.caret_segment(in, &top, &bottom)) << i;
            const Point mid{(top.x + bottom.x) / 2, (top.y + bottom.y) / 2};
            EXPECT_EQ(metrics.index_at_point(in, mid, nullptr), i) << "index " << i;
        }
    }
    std::unique_ptr<Scene> scene;
    TextSessionInputs in;
    TextFont font;
    std::unique_ptr<TextEngine> engine;
    // The editor hands its grapheme table to the metrics when it goes: it must go first.
    TextSessionMetrics metrics;
    TextEditor editor;
};

TEST_F(TextSessionTest, SingleLineStopsAnchorsAndRoundTrips) {
    // A surrogate pair (U+1F600) and a combining accent: graphemes, not bytes.
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "e\xCC\x81"
        "b";
    open("<svg><text id='t' x='100' y='50'>" + text + "</text></svg>", "t", text);
    in.x = 100;
    in.y = 50;
    build_text_metrics(metrics, in);
    EXPECT_EQ(metrics.boundaries, (Sizes{0, 1, 5, 8, 9}));
    EXPECT_EQ(editor.graphemes, metrics.boundaries);
    ASSERT_EQ(metrics.current_line.stops.size(), 5u);
    EXPECT_EQ(metrics.current_line.stops.front(), 100);
    EXPECT_LT(metrics.current_line.top, 50);
    expect_round_trips();
    const double width = metrics.current_line.stops.back() - 100;
    in.anchor = 1;
    build_text_metrics(metrics, in);
    EXPECT_NEAR(metrics.current_line.stops.front(), 100 - width / 2, 1e-9);
    in.anchor = 2;
    build_text_metrics(metrics, in);
    EXPECT_NEAR(metrics.current_line.stops.front(), 100 - width, 1e-9);
    editor.setCaretIndex(99);
    EXPECT_EQ(metrics.caret_x(in), metrics.current_line.stops.back());
    // The grapheme under a point right of a boundary's stop is the one before it.
    std::size_t under = 0;
    ASSERT_TRUE(metrics.boundary_left_of(in, {metrics.current_line.stops[2] - 0.5, 50}, 2, &under));
    EXPECT_EQ(under, 1u);
}

TEST_F(TextSessionTest, EmptyTextAndNoEditor) {
    open("<svg><text id='t' x='30' y='40' text-anchor='end'></text></svg>", "t", "");
    in.x = 30;
    in.y = 40;
    in.anchor = 2;
    build_text_metrics(metrics, in);
    EXPECT_EQ(metrics.current_line.stops, std::vector<double>{30});
    EXPECT_GT(metrics.current_line.height, 0);
    EXPECT_EQ(metrics.boundaries, Sizes{0});
    TextSessionInputs none = in;
    none.editor = nullptr;
    EXPECT_EQ(metrics.caret_x(none), 30);
    EXPECT_EQ(metrics.caret_baseline(none), 40);
    TextSessionMetrics fresh;
    editor.loaded = false;
    build_text_metrics(fresh, in);
    EXPECT_TRUE(fresh.current_line.stops.empty());
}

TEST_F(TextSessionTest, MultiLineTextGivesOneLinePerTspan) {
    open(
        "<svg><text id='t' x='10' y='20'><tspan x='10' y='20'>a</tspan>"
        "<tspan x='10' y='44'></tspan><tspan x='10' y='68'>b\xF0\x9F\x98\x80</tspan></text></svg>",
        "t", "a\n\nb\xF0\x9F\x98\x80");
    build_text_metrics(metrics, in);
    ASSERT_TRUE(metrics.multi_line);
    EXPECT_EQ(metrics.boundaries, (Sizes{0, 1, 2, 3, 4, 8}));
    ASSERT_EQ(metrics.lines.size(), 3u);
    EXPECT_EQ(metrics.lines[1].stops.size(), 1u);
    EXPECT_EQ(metrics.baselines, (std::vector<double>{20, 44, 68}));
    expect_round_trips();
    editor.setCaretIndex(4);
    EXPECT_EQ(metrics.caret_baseline(in), 68);
}

TEST_F(TextSessionTest, MultiLineFallbacks) {
    // Children that are not positioned tspans but count as many as the lines: line height steps.
    open("<svg><text id='t' font-size='10'><g/><g/></text></svg>", "t", "a\nb");
    in.x = 5;
    in.y = 7;
    build_text_metrics(metrics, in);
    ASSERT_TRUE(metrics.multi_line);
    EXPECT_EQ(metrics.baselines, (std::vector<double>{7, 19}));
    // A different count of children: measured as a single line.
    open("<svg><text id='t'><tspan x='1' y='2'>a</tspan></text></svg>", "t", "a\nb");
    build_text_metrics(metrics, in);
    EXPECT_FALSE(metrics.multi_line);
    EXPECT_EQ(metrics.current_line.stops.size(), 4u);
}

TEST_F(TextSessionTest, PathCaretsRoundTrip) {
    const std::string text =
        "ab\xF0\x9F\x98\x80"
        "c";
    open(
        "<svg font-family='DejaVu Sans' font-size='20'><path id='p' d='M0 100 C100 0 200 200 300 "
        "100'/>"
        "<text id='t'><textPath href='#p' startOffset='10'>" +
            text + "</textPath></text></svg>",
        "t", text);
    in.on_path = true;
    build_text_metrics(metrics, in);
    EXPECT_EQ(metrics.boundaries, (Sizes{0, 1, 2, 6, 7}));
    ASSERT_EQ(metrics.path_carets.size(), 5u);
    // The first caret sits startOffset along the curve (its chord that short is nearly as long).
    EXPECT_NEAR(std::hypot(metrics.path_carets[0].base_x, metrics.path_carets[0].base_y - 100), 10, 0.2);
    expect_round_trips();
    // Three frames on a line: (14, 1) is nearest the middle one, and the grapheme under it is the
    // one after, the next frame being nearer than the previous.
    metrics.path_carets = {{0, -5, 0, 5, 0, 0}, {10, -5, 10, 5, 10, 0}, {20, -5, 20, 5, 20, 0}};
    EXPECT_EQ(metrics.index_at_point(in, {14, 1}, nullptr), 1u);
    std::size_t under = 9;
    ASSERT_TRUE(metrics.boundary_left_of(in, {14, 1}, 1, &under));
    EXPECT_EQ(under, 1u);
}

TEST_F(TextSessionTest, EmptyPathTextGetsOneFrameAtTheStartOffset) {
    open(
        "<svg><path id='p' d='M0 0 H300'/><text id='t'><textPath href='#p' "
        "startOffset='40'/></text></svg>",
        "t", "");
    in.on_path = true;
    build_text_metrics(metrics, in);
    ASSERT_EQ(metrics.path_carets.size(), 1u);
    EXPECT_NEAR(metrics.path_carets[0].base_x, 40, 1e-9);
    EXPECT_EQ(metrics.current_line.stops, std::vector<double>{40});
}

TEST_F(TextSessionTest, AreaModeSegmentsLinksAndCachesBands) {
    open("<svg><text id='t' data-ovra-area='100'>x</text></svg>", "t",
         "ab\xCC\x81"
         "c");
    in.area = true;
    build_text_metrics(metrics, in);
    EXPECT_EQ(metrics.boundaries, (Sizes{0, 1, 4, 5}));
    EXPECT_TRUE(editor.graphemes_valid);
    EXPECT_TRUE(metrics.lines.empty());
    EXPECT_TRUE(metrics.current_line.stops.empty());
    EXPECT_EQ(editor.metrics, &metrics);
    // A second build finds the table valid: the area editor is recorded, nothing segmented.
    build_text_metrics(metrics, in);
    EXPECT_TRUE(metrics.boundaries.empty());
    EXPECT_EQ(metrics.area_editor, &editor);
    // Bands: none for a collapsed selection, computed once per key set.
    EXPECT_TRUE(metrics.chain_selection_bands(in).empty());
    EXPECT_EQ(editor.band_computations, 0u);
    editor.sel_start = 0;
    editor.sel_end = 2;
    (void)metrics.chain_selection_bands(in);
    (void)metrics.chain_selection_bands(in);
    EXPECT_EQ(editor.band_computations, 1u);
    in.generation = 7;
    (void)metrics.chain_selection_bands(in);
    EXPECT_EQ(editor.band_computations, 2u);
    // Letting the editor go: only the linked, living editor gets the metrics back.
    TextEditor other;
    EXPECT_EQ(metrics.forget_editor(&other), nullptr);
    build_text_metrics(metrics, in);
    EXPECT_EQ(metrics.forget_editor(&editor), &metrics);
}

TEST_F(TextSessionTest, RememberedTextMakesTheNextAreaBuildWindowed) {
    open("<svg><text id='t' data-ovra-area='100'/></svg>", "t", "hello world");
    in.area = true;
    {
        TextEditor first;
        first.load("hello world");
        first.offer_grapheme_boundaries(segment_graphemes("hello world"));
        first.metrics = &metrics;
    }  // hands its text and table over
    EXPECT_EQ(metrics.remembered_text, "hello world");
    editor.load("hello, world");
    int scopes = 0;
    std::string label;
    TextPerfHooks hooks{[] { return std::uint64_t{1}; },
                        [&](std::uint64_t, const char* l, std::uint64_t) {
                            ++scopes;
                            if (std::string(l).find("grapheme") != std::string::npos) label = l;
                        }};
    in.perf = &hooks;
    build_text_metrics(metrics, in);
    EXPECT_EQ(metrics.boundaries, segment_graphemes("hello, world"));
    EXPECT_EQ(label, "text: grapheme segmentation (SkUnicode, edited window)");
    EXPECT_EQ(scopes, 2);
    metrics.forget_remembered_text(&editor);
    EXPECT_TRUE(metrics.remembered_text.empty());
    EXPECT_EQ(editor.metrics, nullptr);
}

TEST(TextSessionHelpers, RemapAndCodePoints) {
    EXPECT_EQ(code_point_boundaries("\xE4\xB8\x80\xE4\xB8\x81"), (Sizes{0, 3, 6}));
    EXPECT_EQ(code_point_boundaries(""), Sizes{0});
    // Source "a  b" shown as "a b": the index map sends both spaces to display byte 1.
    const Sizes map = {0, 1, 1, 2};
    EXPECT_EQ(remap_boundaries_to_clusters("a b", map, {0, 1, 2, 3, 4}, nullptr),
              (Sizes{0, 1, 1, 2, 3}));
    const Sizes clusters = {0, 2, 3};
    EXPECT_EQ(remap_boundaries_to_clusters("a b", map, {0, 3, 4}, &clusters), (Sizes{0, 1, 2}));
    MeasuredText none;
    EXPECT_EQ(none.cluster_boundaries(), Sizes{0});
}

}  // namespace
}  // namespace svgscene
