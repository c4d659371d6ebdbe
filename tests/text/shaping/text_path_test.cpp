// Text on a path: measured paths, length values and options, gathering from the scene, glyph
// placement with ranges, wrapping, sides and effects, outlines, drawing and handles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "svgscene/core/xml_reader.h"
#include "svgscene/geometry/path_data.h"
#include "tests/gfx/font_test_config.h"
#include "tests/text/shaping/chunk_fixture.h"
#include "tests/text/shaping/nid_lookup.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_outlines.h"
#include "text/shaping/text_path_geom.h"
#include "text/shaping/text_path_layout.h"
#include "text/shaping/text_path_run.h"

namespace svgscene {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

TextPathGeom geom_of(const char* d) { return TextPathGeom::from_path(parse_path_data(d), 0.05); }

TEST(TextPathGeom, LengthsAndSampling) {
    const TextPathGeom line = geom_of("M0 0 L300 0");
    EXPECT_DOUBLE_EQ(line.total_length, 300);
    double x = 0, y = 0, a = 0;
    EXPECT_FALSE(line.point_at(-1, x, y, a));
    EXPECT_FALSE(line.point_at(301, x, y, a));
    EXPECT_FALSE(line.point_at(std::nan(""), x, y, a));
    // Two contours: 40 past the first contour's 100 lies on the second.
    const TextPathGeom two = geom_of("M0 0 H100 M0 50 V150");
    EXPECT_DOUBLE_EQ(two.total_length, 200);
    ASSERT_TRUE(two.point_at(140, x, y, a));
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 90, 1e-9);
    EXPECT_NEAR(a, kPi / 2, 1e-9);
    EXPECT_EQ(geom_of("").total_length, 0);
    EXPECT_EQ(geom_of("M5 5").total_length, 0);
    const TextPathGeom copy = two;  // copies share the measured contours
    EXPECT_EQ(copy.contours, two.contours);
    double d = 0;
    ASSERT_TRUE(line.nearest_distance(123.4, 20, d, x, y, a));
    EXPECT_NEAR(d, 123.4, 1e-3);
}

TEST(TextPathGeom, ElementOutlinesAfterTheirTransform) {
    const Document doc = parse_document(
        "<svg><rect id='r' x='0' y='0' width='10' height='20' transform='translate(5 0)'/>"
        "<circle id='c' cx='0' cy='0' r='100'/><g id='g'/></svg>");
    const Node& svg = doc.root.children[0];
    const TextPathGeom rect = text_path_geom(svg.children[0]);
    EXPECT_NEAR(rect.total_length, 60, 1e-9);
    double x = 0, y = 0, a = 0;
    ASSERT_TRUE(rect.point_at(0, x, y, a));
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(text_path_geom(svg.children[1]).total_length, 2 * kPi * 100, 1e-6);
    EXPECT_EQ(text_path_geom(svg.children[2]).total_length, 0);
}

TEST(TextPathOptions, LengthValues) {
    struct Case {
        const char* text;
        double value;
        bool ok;
    };
    const Case cases[] = {{"50%", 150, true},
                          {"1in", 96, true},
                          {"12pt", 16, true},
                          {"2pc", 32, true},
                          {"10px", 10, true},
                          {"10", 10, true},
                          {" 5 MM ", 96 * 5 / 25.4, true},
                          {"2cm", 2 * 96 / 2.54, true},
                          {"-20", -20, true},
                          {"abc", 0, false},
                          {"", 0, false},
                          {"inf", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_NEAR(parse_text_path_length(c.text, 300, ok), c.value, 1e-9);
        EXPECT_EQ(ok, c.ok);
    }
}

TextPathOpts opts_of(const std::string& attrs, double length = 300, int anchor = 0) {
    const Document doc = parse_document("<textPath " + attrs + "/>");
    return TextPathOpts::parse(doc.root.children[0], length, anchor);
}

TEST(TextPathOptions, ParseTable) {
    const TextPathOpts plain = opts_of("startOffset='x' data-ovra-tp-end='-4'", 300, 2);
    EXPECT_EQ(plain.start_offset, 0);
    EXPECT_EQ(plain.end_offset, -1);
    EXPECT_EQ(plain.anchor, 2);
    EXPECT_FALSE(plain.ranged);
    struct Case {
        const char* attrs;
        int align, justify, effect;
        bool reverse, ranged, backward, wrap, flipped;
    };
    const Case cases[] = {
        {"data-ovra-tp-align='Ascender'", 1, 0, 0, false, false, false, false, false},
        {"dominant-baseline='hanging'", 1, 0, 0, false, false, false, false, false},
        {"dominant-baseline='ideographic'", 2, 0, 0, false, false, false, false, false},
        {"data-ovra-tp-align='center' dominant-baseline='text-after-edge'", 2, 0, 0, false, false,
         false, false, false},
        {"dominant-baseline='middle'", 3, 0, 0, false, false, false, false, false},
        {"side='RIGHT'", 0, 0, 0, true, false, false, false, false},
        {"data-ovra-tp-flip='1'", 0, 0, 0, true, false, false, false, false},
        {"data-ovra-tp-dir='back' data-ovra-tp-wrap='1'", 0, 0, 0, false, true, true, true, false},
        {"data-ovra-tp-dir='fwd' data-ovra-tp-justify='centre'", 0, 1, 0, false, true, false, false,
         false},
        {"data-ovra-tp-dir='sideways' data-ovra-tp-justify='end'", 0, 2, 0, false, false, false,
         false, false},
        {"data-ovra-tp-effect='3D'", 0, 0, 2, false, false, false, false, false},
        {"data-ovra-tp-effect='stair-step' data-ovra-tp-flipped='1'", 0, 0, 3, false, false, false,
         false, true},
        {"data-ovra-tp-effect='gravity'", 0, 0, 4, false, false, false, false, false},
        {"data-ovra-tp-effect='rainbow'", 0, 0, 0, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        const TextPathOpts o = opts_of(c.attrs);
        EXPECT_EQ(o.align, c.align);
        EXPECT_EQ(o.justify, c.justify);
        EXPECT_EQ(o.effect, c.effect);
        EXPECT_EQ(o.reverse_side, c.reverse);
        EXPECT_EQ(o.ranged, c.ranged);
        EXPECT_EQ(o.backward, c.backward);
        EXPECT_EQ(o.wrap, c.wrap);
        EXPECT_EQ(o.flipped, c.flipped);
    }
}

TEST(TextPathOptions, Evaluations) {
    // A plain textPath ignores justification and wrapping.
    const TextPathOpts plain =
        opts_of("data-ovra-tp-justify='end' data-ovra-tp-wrap='1' data-ovra-tp-end='200'");
    EXPECT_EQ(plain.justify_shift(200, 50), 0);
    EXPECT_EQ(plain.path_distance(300, 0, 350), 350);
    // Without the frame options an end at or before the start leaves that difference.
    EXPECT_EQ(opts_of("startOffset='100' data-ovra-tp-end='40'").available_length(300), -60);
    // An inverted range without wrap: the text starts at the path start with unlimited room.
    const TextPathOpts inverted =
        opts_of("data-ovra-tp-dir='fwd' startOffset='100' data-ovra-tp-end='40'");
    EXPECT_EQ(inverted.effective_start(300), 0);
    EXPECT_EQ(inverted.available_length(300), kInf);
    const TextPathOpts back =
        opts_of("data-ovra-tp-dir='back' startOffset='40' data-ovra-tp-end='100'");
    EXPECT_EQ(back.effective_start(300), 300);
    const TextPathOpts wrapped = opts_of(
        "data-ovra-tp-dir='fwd' data-ovra-tp-wrap='1' startOffset='250' data-ovra-tp-end='50'");
    EXPECT_EQ(wrapped.available_length(300), 100);
    EXPECT_EQ(wrapped.path_distance(300, 250, 70), 20);
    EXPECT_EQ(wrapped.path_distance(300, 250, -260), 290);
    const TextPathOpts justified = opts_of("data-ovra-tp-dir='fwd' data-ovra-tp-justify='center'");
    EXPECT_EQ(justified.justify_shift(100, 40), 30);
    EXPECT_EQ(justified.justify_shift(kInf, 40), 0);
    EXPECT_EQ(opts_of("side='right'").path_distance(300, 10, 20), 270);
    EXPECT_EQ(opts_of("data-ovra-tp-dir='back'").path_distance(300, 100, 20), 80);
}

class TextPathLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        ASSERT_TRUE(engine.is_usable());
    }
    static TextChunk chunk(const std::string& text, double size = 20) {
        return test::make_chunk({test::make_span(text, size)}, 0, 0);
    }
    std::vector<TextPathPlacement> place(const TextChunk& c, const TextPathGeom& g,
                                         const TextPathOpts& o) const {
        std::vector<TextPathPlacement> out;
        engine.collect_runs(nullptr, c, g, o, &out, nullptr);
        return out;
    }
    TextEngine engine;
};

TEST_F(TextPathLayoutTest, GlyphsSitOnACircleAtTheTangentAngle) {
    // Clockwise on screen (y down) from (100, 0): the distance d lies at angle d / 100.
    const TextPathGeom circle = geom_of("M100 0 A100 100 0 0 1 -100 0 A100 100 0 0 1 100 0Z");
    const auto placed = place(chunk("Around the circle we go"), circle, TextPathOpts{});
    ASSERT_GT(placed.size(), 10u);
    for (const TextPathPlacement& p : placed) {
        ASSERT_TRUE(p.placed);
        EXPECT_NEAR(std::hypot(p.x, p.y), 100, 1e-6);
        const double centre = (p.pen_start + p.pen_end) / 2;
        EXPECT_NEAR(p.distance, centre, 1e-9);
        const double phi = centre / 100;
        EXPECT_NEAR(std::remainder(p.angle - (phi + kPi / 2), 2 * kPi), 0, 1e-6);
    }
    // The outlines turn with the glyphs: on a clockwise circle the glyphs' up points outwards,
    // so every point of an "o" lies between the circle less its overshoot and the x-height.
    const std::vector<TextOutline> outlines =
        engine.text_path_outlines(chunk("ooo"), circle, TextPathOpts{});
    ASSERT_EQ(outlines.size(), 3u);
    for (const TextOutline& o : outlines)
        for (const Segment& seg : o.path.segments) {
            if (seg.kind == SegmentKind::close) continue;
            const Point e = seg.end_point();
            EXPECT_GT(std::hypot(e.x, e.y), 99);
            EXPECT_LT(std::hypot(e.x, e.y), 113);
        }
}

TEST_F(TextPathLayoutTest, RangesDropGlyphsAndWrapContinues) {
    const TextPathGeom line = geom_of("M0 0 H300");
    // A plain textPath starting before the path: glyphs whose centre lies before it are not
    // placed, the rest are.
    TextPathOpts before;
    before.start_offset = -30;
    auto placed = place(chunk("abcdefgh"), line, before);
    ASSERT_FALSE(placed.empty());
    EXPECT_FALSE(placed.front().placed);
    EXPECT_TRUE(placed.back().placed);
    // Text longer than its range: glyphs past the end are dropped.
    TextPathOpts ranged = opts_of("data-ovra-tp-dir='fwd' startOffset='10' data-ovra-tp-end='40'");
    placed = place(chunk("abcdefghijkl"), line, ranged);
    for (const TextPathPlacement& p : placed)
        EXPECT_EQ(p.placed, (p.pen_start + p.pen_end) / 2 <= 30 + 1e-9) << p.pen_start;
    const TextPathHandles h = engine.text_path_handles(chunk("abcdefghijkl"), line, ranged);
    ASSERT_TRUE(h.valid);
    EXPECT_NEAR(h.end.x, 40, 1e-9);
    EXPECT_NEAR(h.start.x, 10, 1e-9);
    EXPECT_NEAR(h.middle.x, 25, 1e-9);
    // Without a range an end before the start leaves no room with the start anchor.
    placed = place(chunk("abc"), line, opts_of("startOffset='100' data-ovra-tp-end='40'"));
    for (const TextPathPlacement& p : placed) EXPECT_FALSE(p.placed);
    // A closed square 400 around: text past its end continues from its start.
    const TextPathGeom square = geom_of("M0 0 H100 V100 H0 Z");
    TextPathOpts wrap = opts_of("data-ovra-tp-dir='fwd' data-ovra-tp-wrap='1' startOffset='380'");
    placed = place(chunk("abcdefgh"), square, wrap);
    bool wrapped = false;
    for (const TextPathPlacement& p : placed) {
        ASSERT_TRUE(p.placed);
        EXPECT_LT(p.distance, 400);
        if (p.distance < 100) {
            wrapped = true;
            EXPECT_NEAR(p.y, 0, 1e-9);
            EXPECT_NEAR(p.x, p.distance, 1e-9);
        }
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(TextPathLayoutTest, SidesAndEffects) {
    const TextPathGeom line = geom_of("M0 0 H300");
    const auto right = place(chunk("ab"), line, opts_of("side='right'"));
    const auto flip = place(chunk("ab"), line, opts_of("data-ovra-tp-flip='1'"));
    ASSERT_EQ(right.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(right[i].x, 300 - (right[i].pen_start + right[i].pen_end) / 2, 1e-9);
        EXPECT_NEAR(right[i].angle, kPi, 1e-12);
        EXPECT_EQ(right[i].x, flip[i].x);
    }
    // Stair step: upright (upside down when flipped), placed by the pen start.
    const TextPathGeom diagonal = geom_of("M0 0 L300 300");
    const auto stairs = place(chunk("abc"), diagonal, opts_of("data-ovra-tp-effect='stairstep'"));
    for (const TextPathPlacement& p : stairs) {
        EXPECT_EQ(p.angle, 0);
        EXPECT_NEAR(p.x, p.pen_start / std::sqrt(2.0), 1e-9);
    }
    const auto down = place(chunk("abc"), diagonal,
                            opts_of("data-ovra-tp-effect='stairstep' data-ovra-tp-flipped='1'"));
    EXPECT_EQ(down[0].angle, kPi);
    // Ribbon on a vertical path is degenerate: placed, but neither drawn nor outlined.
    const TextPathGeom vertical = geom_of("M0 0 V300");
    const TextPathOpts ribbon = opts_of("data-ovra-tp-effect='ribbon'");
    EXPECT_TRUE(place(chunk("ab"), vertical, ribbon)[0].placed);
    EXPECT_TRUE(engine.text_path_outlines(chunk("ab"), vertical, ribbon).empty());
    // Ascender alignment moves the glyphs by the ascent along their own downward axis.
    const auto base = engine.text_path_outlines(chunk("x"), line, TextPathOpts{});
    const auto high =
        engine.text_path_outlines(chunk("x"), line, opts_of("data-ovra-tp-align='ascender'"));
    ASSERT_EQ(base.size(), 1u);
    ASSERT_EQ(high.size(), 1u);
    const double ascent = engine.font_for(chunk("x").spans[0].font).metrics().ascent;
    EXPECT_NEAR(high[0].path.bounds().top - base[0].path.bounds().top, -ascent, 1e-3);
}

TEST_F(TextPathLayoutTest, DrawsGlyphsAndCountsThem) {
    auto surface = gfx::Surface::create(200, 60);
    ASSERT_TRUE(surface);
    surface->clear(0xFFFFFFFF);
    gfx::Canvas canvas(*surface);
    TextChunk c = chunk("abc");
    c.spans[0].fill = true;
    c.spans[0].highlight_substituted = true;
    EXPECT_EQ(
        engine.collect_runs(&canvas, c, geom_of("M10 40 H190"), TextPathOpts{}, nullptr, nullptr),
        3);
    int inked = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 20; y < 45; ++y) inked += surface->pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(inked, 20);
    c.spans[0].fill = false;
    EXPECT_EQ(
        engine.collect_runs(&canvas, c, geom_of("M10 40 H190"), TextPathOpts{}, nullptr, nullptr),
        0);
    EXPECT_EQ(engine.collect_runs(&canvas, c, geom_of("M10 40"), TextPathOpts{}, nullptr, nullptr),
              0);
    EXPECT_FALSE(engine.text_path_handles(c, geom_of("M10 40"), TextPathOpts{}).valid);
}

TEST_F(TextPathLayoutTest, GatheringFromTheScene) {
    const Document doc = parse_document(
        "<svg font-family='DejaVu Sans' font-size='12'>"
        "<path id='p' d='M0 0 H300'/><rect id='r' width='50' height='50'/>"
        "<text id='t1' text-anchor='middle'><svg:textPath href='#p' font-size='18' "
        "startOffset='50%'>"
        "a &amp; <tspan font-weight='bold'>b</tspan><![CDATA[zz]]><!--c--></svg:textPath>"
        "<textPath href='#r'>second</textPath></text>"
        "<text id='t2'><textPath href='#'>x</textPath></text>"
        "<text id='t3'><textPath href='#nowhere'>x</textPath></text>"
        "<text id='t4'><textPath href='#p'><![CDATA[only]]></textPath></text>"
        "<text id='t5'><textPath xlink:href='#r' xml:space='preserve'>  on a rect "
        "</textPath></text>"
        "<text id='t6'><textPath href='#t1'>x</textPath></text>"
        "</svg>");
    const auto text = [&](const char* id) -> const Node& {
        return *doc.root.find_descendant(test::nid_of(doc.root, id));
    };
    TextPathGeom geom;
    TextChunk chunk;
    TextPathOpts opts;
    std::string processed, raw;
    std::vector<std::size_t> offsets;
    TextFont font;
    const Node* tp = nullptr;
    ASSERT_TRUE(text_session_detail::te_text_path_run(
        doc.root, engine, text("t1"), &tp, geom, chunk, opts, processed, font, &raw, &offsets));
    ASSERT_TRUE(tp);
    EXPECT_EQ(tp->attr("href"), "#p");
    EXPECT_DOUBLE_EQ(geom.total_length, 300);
    EXPECT_DOUBLE_EQ(opts.start_offset, 150);
    EXPECT_EQ(opts.anchor, 1);
    EXPECT_EQ(chunk.anchor, 1);
    EXPECT_DOUBLE_EQ(font.size, 18);
    ASSERT_EQ(chunk.spans.size(), 2u);  // the CDATA section and the comment give nothing
    EXPECT_EQ(chunk.spans[0].text, "a & ");
    EXPECT_EQ(chunk.spans[1].font.weight, 700);
    EXPECT_EQ(raw, "a & b");
    EXPECT_EQ(processed, "a & b");
    EXPECT_EQ(offsets.size(), raw.size());
    for (const char* id : {"t2", "t3", "t4", "t6"})
        EXPECT_FALSE(text_session_detail::te_text_path_run(doc.root, engine, text(id), nullptr,
                                                           geom, chunk, opts, processed, font))
            << id;
    ASSERT_TRUE(text_session_detail::te_text_path_run(doc.root, engine, text("t5"), nullptr, geom,
                                                      chunk, opts, processed, font));
    EXPECT_NEAR(geom.total_length, 200, 1e-9);
    EXPECT_EQ(processed, "  on a rect ");
    EXPECT_TRUE(chunk.spans[0].white_space);
}

}  // namespace
}  // namespace svgscene
