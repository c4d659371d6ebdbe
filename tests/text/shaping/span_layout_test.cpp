// Span layout: small-caps pieces, case transform, letter and word spacing, ligatures and
// marks, offsets, baseline shift, anchoring, empty spans and the chunk's font scales.
#include "text/shaping/span_layout.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/gfx/font_test_config.h"
#include "tests/text/shaping/chunk_fixture.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

class SpanLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        ASSERT_TRUE(engine.is_usable());
    }
    static DrawnTextBlock span(const std::string& text, double size = 20) {
        return test::make_span(text, size);
    }
    static TextChunk chunk(std::vector<DrawnTextBlock> spans, double x = 0, double y = 0) {
        return test::make_chunk(std::move(spans), x, y);
    }
    double shaped_width(const std::string& text, double size = 20) {
        TextFont f = span(text, size).font;
        return engine.measure_text(text, f, false).width;
    }
    static std::vector<float> xs(const SpanLayout& s) {
        std::vector<float> out;
        for (const SpanGlyphRun& r : s.runs)
            for (const SpanGlyph& g : r.glyphs) out.push_back(g.x);
        return out;
    }
    TextEngine engine;
};

TEST_F(SpanLayoutTest, SmallCapsCutPiecesAndSizeThem) {
    for (auto [scale, small] : std::vector<std::pair<double, float>>{{0, 14}, {-5, 14}, {80, 16}}) {
        DrawnTextBlock s = span("Abc d");
        s.small_caps = true;
        s.small_caps_scale = scale;
        const ChunkLayout l = layout_chunk(engine, chunk({s}));
        ASSERT_EQ(l.spans.size(), 1u);
        EXPECT_EQ(l.spans[0].pieces, (std::vector<std::string>{"A", "BC", " ", "D"}));
        std::vector<float> sizes;
        for (const SpanGlyphRun& r : l.spans[0].runs) sizes.push_back(r.font.size());
        EXPECT_EQ(sizes, (std::vector<float>{20, small, 20, small})) << scale;
    }
}

TEST_F(SpanLayoutTest, CaseTransformTouchesOnlyAsciiLetters) {
    DrawnTextBlock s = span("straße é");
    s.case_transform = 1;
    EXPECT_EQ(layout_chunk(engine, chunk({s})).spans[0].pieces[0], "STRAßE é");
    s.text = "ÉA";
    s.case_transform = 2;
    EXPECT_EQ(layout_chunk(engine, chunk({s})).spans[0].pieces[0], "Éa");
}

TEST_F(SpanLayoutTest, LetterAndWordSpacing) {
    const ChunkLayout plain = layout_chunk(engine, chunk({span("ab")}));
    DrawnTextBlock s = span("ab");
    s.letter_spacing = 2;
    const ChunkLayout spaced = layout_chunk(engine, chunk({s}));
    ASSERT_EQ(xs(spaced.spans[0]).size(), 2u);
    EXPECT_FLOAT_EQ(xs(spaced.spans[0])[0], xs(plain.spans[0])[0]);
    EXPECT_FLOAT_EQ(xs(spaced.spans[0])[1], xs(plain.spans[0])[1] + 2);
    EXPECT_NEAR(spaced.spans[0].pen_end, plain.spans[0].pen_end + 4, 1e-4);

    const ChunkLayout plain3 = layout_chunk(engine, chunk({span("a b")}));
    s = span("a b");
    s.word_spacing = 5;
    const ChunkLayout words = layout_chunk(engine, chunk({s}));
    const auto px = xs(plain3.spans[0]), wx = xs(words.spans[0]);
    ASSERT_EQ(wx.size(), 3u);
    EXPECT_FLOAT_EQ(wx[1], px[1]) << "nothing before the space";
    EXPECT_FLOAT_EQ(wx[2], px[2] + 5) << "5 after the space";
    EXPECT_NEAR(words.spans[0].pen_end, plain3.spans[0].pen_end + 5, 1e-4);
    s.text = "a ";
    s.white_space = true;
    EXPECT_NEAR(layout_chunk(engine, chunk({s})).advance, shaped_width("a ") + 5, 1e-4)
        << "a trailing space adds the word spacing to the pen";
}

TEST_F(SpanLayoutTest, ALigatureGetsOneLetterSpacingAndOffsetsAreRunningTotals) {
    DrawnTextBlock s = span("ffix");
    DrawnTextBlock plain_span = s;
    s.letter_spacing = 3;
    s.dx = {1, 100, 0, 0};
    const ChunkLayout l = layout_chunk(engine, chunk({s}));
    const ChunkLayout plain = layout_chunk(engine, chunk({plain_span}));
    const auto got = xs(l.spans[0]), want = xs(plain.spans[0]);
    ASSERT_EQ(got.size(), 2u) << "one ligature glyph for ffi, then x";
    EXPECT_NEAR(got[0] - want[0], 1, 1e-4);
    // The ligature's cluster is byte 0; x (byte 3) takes the running dx total of every
    // character before it and one letter spacing.
    EXPECT_NEAR(got[1] - want[1], 3 + 101, 1e-3);
    EXPECT_NEAR(l.spans[0].pen_end, plain.spans[0].pen_end + 6, 1e-3)
        << "the pen takes the spacing of both clusters, not the offsets";
}

TEST_F(SpanLayoutTest, BaselineShiftMovesGlyphsUpAndIsKept) {
    DrawnTextBlock s = span("a");
    s.baseline_shift_kind = 3;
    s.shift_length = 4;
    s.dy = {1};
    const ChunkLayout l = layout_chunk(engine, chunk({s}));
    EXPECT_FLOAT_EQ(l.spans[0].runs[0].glyphs[0].y, -4 + 1);
    EXPECT_EQ(l.spans[0].baseline_shift, 4);
}

TEST_F(SpanLayoutTest, AnchorsEmptySpansAndScales) {
    DrawnTextBlock a = span("ab"), b = span(""), c = span("cd");
    TextChunk ch = chunk({a, b, c}, 50, 10);
    ch.anchor = 1;
    const ChunkLayout l = layout_chunk(engine, ch);
    ASSERT_EQ(l.spans.size(), 2u);
    EXPECT_EQ(l.spans[1].span_index, 2) << "the empty span keeps its place in the count";
    EXPECT_EQ(l.spans[1].pen_start, l.spans[0].pen_end);
    EXPECT_DOUBLE_EQ(l.origin_x, 50 - l.advance / 2);
    EXPECT_DOUBLE_EQ(l.origin_y, 10);

    ch.spans[0].font.horizontal_scale = 0;
    ch.spans[2].font.horizontal_scale = 2;
    EXPECT_EQ(layout_chunk(engine, ch).scale_x, 1) << "only the first span's scales count";
    ch.spans[0].font.horizontal_scale = 2;
    ch.spans[0].font.vertical_scale = NAN;
    const ChunkLayout scaled = layout_chunk(engine, ch);
    EXPECT_EQ(scaled.scale_x, 2);
    EXPECT_EQ(scaled.scale_y, 1);
}

TEST_F(SpanLayoutTest, PlacementTurnsAboutTheChunkPoint) {
    TextChunk ch = chunk({span("ab")}, 10, 20);
    ch.anchor = 2;
    ch.rotation = 90;
    const ChunkLayout l = layout_chunk(engine, ch);
    const gfx::Matrix m = chunk_placement(ch, l, nullptr);
    double x = 0, y = 0;  // the anchored origin
    m.map(x, y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 20 - l.advance, 1e-9) << "the end anchor turned about (10, 20)";
    double px = 0, py = -10;
    skew_matrix(20, 0).map(px, py);
    EXPECT_NEAR(px, 3.64, 0.01);
    EXPECT_EQ(py, -10);
}

TEST_F(SpanLayoutTest, DecorationMetricsComeWithDecorations) {
    DrawnTextBlock s = span("a");
    EXPECT_EQ(layout_chunk(engine, chunk({s})).spans[0].metrics.underline_thickness, 0);
    s.decoration = 1;
    const DecorationMetrics m = layout_chunk(engine, chunk({s})).spans[0].metrics;
    EXPECT_GT(m.underline_thickness, 0);
    EXPECT_GT(m.underline_position, 0) << "below the baseline";
    EXPECT_LT(m.line_through_position, 0) << "above the baseline";
    EXPECT_LT(m.ascent, 0);
}

}  // namespace
}  // namespace svgscene
