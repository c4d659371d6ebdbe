// Drawing shaped text, recorded through the picture recorder: paint order, highlights under a
// chunk's text, white space across spans, anchoring, skew, decorations with their styles,
// dashes and stripes, the captured-text cache, vertical cells, and the same runs on a surface.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/picture.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "tests/gfx/font_test_config.h"
#include "tests/text/shaping/chunk_fixture.h"
#include "text/shaping/span_layout.h"
#include "text/shaping/text_drawing.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

using Kind = gfx::PictureOp::Kind;

class DrawRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        ASSERT_TRUE(engine.is_usable());
    }
    static DrawnTextBlock span(const std::string& text, double size = 20) {
        DrawnTextBlock s = test::make_span(text, size);
        s.fill = true;
        s.fill_paint.argb = 0xFF000000;
        return s;
    }
    static TextChunk chunk(std::vector<DrawnTextBlock> spans, double x = 10, double y = 40) {
        return test::make_chunk(std::move(spans), x, y);
    }
    // Records draw_runs; returns the count and keeps the ops.
    int record(const std::vector<TextChunk>& chunks) {
        gfx::PictureRecorder rec;
        gfx::Canvas* c = rec.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9});
        const int n = engine.draw_runs(c, chunks);
        EXPECT_EQ(c->save_count(), 0) << "the matrix stack is left as found";
        picture = rec.finish();
        return n;
    }
    std::vector<const gfx::PictureOp*> ops(Kind kind) const {
        std::vector<const gfx::PictureOp*> out;
        for (const gfx::PictureOp& op : picture->ops())
            if (op.kind == kind) out.push_back(&op);
        return out;
    }
    std::vector<gfx::Rect> rects() const {
        std::vector<gfx::Rect> out;
        for (const gfx::PictureOp* op : ops(Kind::draw_path)) out.push_back(op->path->bounds());
        return out;
    }
    static std::string text_of(const gfx::TextBlob& blob) {
        std::string s;
        for (const gfx::TextBlobRun& r : blob.runs) s += r.text;
        return s;
    }
    TextEngine engine;
    std::shared_ptr<const gfx::Picture> picture;
};

TEST_F(DrawRunsTest, NothingToDraw) {
    EXPECT_EQ(engine.draw_runs(nullptr, {chunk({span("a")})}), 0);
    EXPECT_EQ(record({chunk({span(""), span("\n")})}), 0);
    EXPECT_TRUE(picture->ops().empty()) << "no save is left behind either";
    DrawnTextBlock bare = span("a");
    bare.fill = false;
    EXPECT_EQ(record({chunk({bare})}), 1) << "a span without paints still counts";
    EXPECT_TRUE(ops(Kind::draw_text_blob).empty());
}

TEST_F(DrawRunsTest, PaintOrder) {
    for (bool stroke_first : {true, false}) {
        DrawnTextBlock s = span("ab");
        s.stroke = true;
        s.stroke_paint.argb = 0xFFFF0000;
        s.stroke_paint.style = gfx::PaintStyle::stroke;
        s.stroke_first = stroke_first;
        EXPECT_EQ(record({chunk({s})}), 1);
        const auto blobs = ops(Kind::draw_text_blob);
        ASSERT_EQ(blobs.size(), 2u);
        const std::uint32_t first = stroke_first ? 0xFFFF0000 : 0xFF000000;
        EXPECT_EQ(blobs[0]->paint->argb, first);
        EXPECT_NE(blobs[1]->paint->argb, first);
    }
}

TEST_F(DrawRunsTest, HighlightsLieUnderTheWholeChunk) {
    DrawnTextBlock a = span("ab"), b = span("cd");
    b.highlight_substituted = true;
    b.highlight_paragraph_override = true;
    EXPECT_EQ(record({chunk({a, b}), chunk({span("later")}, 10, 40)}), 3);
    std::vector<Kind> kinds;
    for (const gfx::PictureOp& op : picture->ops())
        if (op.kind == Kind::draw_path || op.kind == Kind::draw_text_blob) kinds.push_back(op.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::draw_path, Kind::draw_path, Kind::draw_text_blob,
                                        Kind::draw_text_blob, Kind::draw_text_blob}));
    const auto bands = ops(Kind::draw_path);
    EXPECT_EQ(bands[0]->paint->argb, kParagraphOverrideHighlight);
    EXPECT_EQ(bands[1]->paint->argb, kSubstitutedFontHighlight);
    const gfx::Rect r = bands[0]->path->bounds();
    const double ab = engine.measure_text("ab", a.font, false).width;
    EXPECT_NEAR(r.left, 10 + ab, 1e-3) << "the band covers only its span";
    EXPECT_LT(r.top, 40);
    EXPECT_GT(r.bottom, 40);
}

TEST_F(DrawRunsTest, WhiteSpaceAcrossSpansAndAnchoring) {
    EXPECT_EQ(record({chunk({span("  a"), span("  b\n")})}), 2);
    const auto blobs = ops(Kind::draw_text_blob);
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_EQ(text_of(*blobs[0]->text_blob), "a");
    EXPECT_EQ(text_of(*blobs[1]->text_blob), " b");

    TextChunk end = chunk({span("abc")}, 50, 40);
    end.anchor = 2;
    record({end});
    const double width = engine.measure_text("abc", end.spans[0].font, false).width;
    const auto b = ops(Kind::draw_text_blob);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0]->x + b[0]->text_blob->runs[0].positions[0].x, 50 - width, 1e-3);
}

TEST_F(DrawRunsTest, SkewSlantsAboutTheBaseline) {
    DrawnTextBlock s = span("a");
    s.skew_angle = 20;
    record({chunk({s}, 0, 40)});
    const auto concats = ops(Kind::concat);
    ASSERT_EQ(concats.size(), 1u);
    double x = 0, y = 30;  // 10 above the baseline
    concats[0]->matrix.map(x, y);
    EXPECT_NEAR(x, 3.64, 0.01);
    x = 5, y = 40;
    concats[0]->matrix.map(x, y);
    EXPECT_NEAR(x, 5, 1e-9) << "the baseline stays";
}

TEST_F(DrawRunsTest, DecorationsFollowTheirStylesAndTheFillAlpha) {
    DrawnTextBlock s = span("abc");
    s.decoration = 1 | 2 | 4;
    s.fill_paint.argb = 0x80102030;
    s.underline_style.offset_set = s.line_through_style.offset_set = true;
    s.underline_style.offset = s.line_through_style.offset = 3;
    s.underline_style.weight_set = s.line_through_style.weight_set = true;
    s.underline_style.weight = s.line_through_style.weight = 2;
    record({chunk({s}, 0, 40)});
    const auto bands = ops(Kind::draw_path);
    ASSERT_EQ(bands.size(), 3u);
    const gfx::Rect under = bands[0]->path->bounds(), through = bands[1]->path->bounds();
    const gfx::Rect over = bands[2]->path->bounds();
    EXPECT_NEAR(under.top, 43, 1e-4);
    EXPECT_NEAR(under.bottom, 45, 1e-4);
    EXPECT_NEAR(through.top, 35, 1e-4);
    EXPECT_NEAR(through.bottom, 37, 1e-4);
    const gfx::FontMetrics m = engine.font_for(s.font).metrics();
    EXPECT_NEAR(over.top, 40 + m.ascent, 1e-3) << "overline: the ascent, never a style";
    EXPECT_NEAR(over.bottom - over.top, m.underline_thickness, 1e-3);
    for (const auto* b : bands) EXPECT_EQ(b->paint->argb, 0x80102030u);
}

TEST_F(DrawRunsTest, DashesStripesAndGapColour) {
    auto bands = [](const DecorationStyle& style, float thickness) {
        gfx::PictureRecorder rec;
        gfx::Canvas* c = rec.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9});
        draw_text_decoration(*c, 0, 11, 0, 0, thickness, 0xFF000000, &style, false);
        std::vector<std::vector<double>> out;
        const auto recorded = rec.finish();
        for (const gfx::PictureOp& op : recorded->ops()) {
            const gfx::Rect r = op.path->bounds();
            out.push_back({r.left, r.top, r.right, r.bottom});
        }
        return out;
    };
    DecorationStyle dashed;
    dashed.dashes = {4, 2};
    EXPECT_EQ(bands(dashed, 1), (std::vector<std::vector<double>>{{0, 0, 4, 1}, {6, 0, 10, 1}}));
    dashed.dashes = {0, 0};
    EXPECT_EQ(bands(dashed, 1), (std::vector<std::vector<double>>{{0, 0, 11, 1}}));
    dashed.dashes = {-1, 3};
    EXPECT_EQ(bands(dashed, 1), (std::vector<std::vector<double>>{{0, 0, 1, 1}, {4, 0, 5, 1}, {8, 0, 9, 1}}));
    DecorationStyle striped;
    striped.stripes = {0, 30, 70, 100};
    auto got = bands(striped, 10);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0][1], 0, 1e-9);
    EXPECT_NEAR(got[0][3], 3, 1e-9);
    EXPECT_NEAR(got[1][1], 7, 1e-9);
    EXPECT_NEAR(got[1][3], 10, 1e-9);
    striped.stripes = {50, 50};
    EXPECT_EQ(bands(striped, 10), (std::vector<std::vector<double>>{{0, 0, 11, 10}}));
    DecorationStyle gap;
    gap.gap_colour_set = true;
    gap.gap_colour = 0xFFFF0000;
    EXPECT_EQ(bands(gap, 2).size(), 1u) << "a gap colour alone draws nothing extra";
    gap.dashes = {4, 2};
    EXPECT_EQ(bands(gap, 2).size(), 3u) << "gap band, then two dashes";
    DecorationStyle none;
    EXPECT_EQ(bands(none, 0)[0][3], 1) << "a thickness of 0 becomes 1";
}

TEST_F(DrawRunsTest, CapturedTextCacheKeysAndLimit) {
    const gfx::Font font = engine.font_for(span("a").font);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> none;
    auto a = engine.captured_shaped_text(font, "abc", true, false, none, -1);
    auto b = engine.captured_shaped_text(font, "abc", true, false, none, 0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "a given level is another key than an automatic one";
    EXPECT_EQ(engine.captured_shaped_text(font, "abc", true, false, none, -1), a);
    EXPECT_EQ(engine.captured_shaped_text(font, "", true, false, none, -1), nullptr);
    engine.purge_caches();
    EXPECT_EQ(engine.captured_shaped_text_entries(), 0u);
    for (int i = 0; i < 8192; ++i)
        (void)engine.captured_shaped_text(font, std::to_string(i), true, false, none, -1);
    EXPECT_EQ(engine.captured_shaped_text_entries(), 8192u) << "the 8,192nd still fits";
    (void)engine.captured_shaped_text(font, "next", true, false, none, -1);
    EXPECT_EQ(engine.captured_shaped_text_entries(), 1u) << "the next one empties the map first";
}

TEST_F(DrawRunsTest, VerticalCells) {
    auto cell = [](const std::string& text, bool vert) {
        DrawnTextBlock s = span(text, 20);
        s.font.family = "IPAexGothic";
        s.vertical_cell = true;
        if (vert) s.font.features.push_back({gfx::tag4('v', 'e', 'r', 't'), 1});
        return chunk({s}, 100, 100);
    };
    const gfx::Font ipa = engine.font_for(cell("x", false).spans[0].font);
    const double r = typo_ascender_ratio(ipa.typeface().get());
    const double g = r > 0 ? (r - 0.8) * 20 : 0;
    gfx::Matrix m;
    // With the vert feature the font has its own vertical comma: only the ascender shift.
    const bool shifted = vertical_cell_matrix(engine, cell("\xe3\x80\x81", true), &m);
    EXPECT_EQ(shifted, std::fabs(g) > 1e-9);
    if (shifted) {
        EXPECT_TRUE(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 &&
                    std::fabs(m.f - g) < 1e-9);
    }
    // Without it the parenthesis turns by 90 degrees about the cell centre.
    ASSERT_TRUE(vertical_cell_matrix(engine, cell("\xef\xbc\x88", false), &m));
    EXPECT_NEAR(m.b, 1, 1e-9);
    EXPECT_NEAR(m.c, -1, 1e-9);
    // Small ya moves by (0.1, -0.1) em after the shift.
    ASSERT_TRUE(vertical_cell_matrix(engine, cell("\xe3\x82\x83", false), &m));
    EXPECT_NEAR(m.e, 2, 1e-9);
    EXPECT_NEAR(m.f, g - 2, 1e-9);
    // A second non-empty span: no adjustment at all.
    TextChunk two = cell("\xe3\x82\x83", false);
    two.spans.push_back(two.spans[0]);
    gfx::Matrix untouched = gfx::Matrix::translate(7, 7);
    EXPECT_FALSE(vertical_cell_matrix(engine, two, &untouched));
    EXPECT_EQ(untouched.e, 7);
    // The ideographic comma without vert is moved to the other side of the cell centre.
    ASSERT_TRUE(vertical_cell_matrix(engine, cell("\xe3\x80\x81", false), &m));
    EXPECT_EQ(m.a, 1);
    EXPECT_GT(std::fabs(m.e) + std::fabs(m.f - g), 1) << "a real move";
}

TEST_F(DrawRunsTest, TheSameRunsOnASurfaceInkWhereRecorded) {
    DrawnTextBlock s = span("HHH", 20);
    s.decoration = 1;
    const std::vector<TextChunk> chunks = {chunk({s}, 10, 30)};
    record(chunks);
    auto direct = gfx::Surface::create(100, 50), replayed = gfx::Surface::create(100, 50);
    direct->clear(0xFFFFFFFF);
    replayed->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*direct);
        EXPECT_EQ(engine.draw_runs(&c, chunks), 1);
    }
    {
        gfx::Canvas c(*replayed);
        c.draw_picture(*picture);
    }
    int differ = 0, ink = 0, outside = 0;
    const gfx::Rect bounds = picture->bounds();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            differ += direct->pixel(x, y) != replayed->pixel(x, y);
            const bool dark = (direct->pixel(x, y) & 0xFF) < 0x80;
            ink += dark;
            outside += dark && !(x + 1 >= bounds.left && x <= bounds.right && y + 1 >= bounds.top &&
                                 y <= bounds.bottom);
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(ink, 100);
    EXPECT_EQ(outside, 0) << "ink only inside what the recorded runs cover";
}

}  // namespace
}  // namespace svgscene
