// Text through the renderer: layout as data (chunks and runs from x/y/dx/dy/rotate and nested
// tspans), the text cache (miss then hit, rebuilds on ancestor and antialias changes, keys,
// eviction), greeking, pixels of drawn text, and a deep tspan nest that must not overflow.

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/text_drawing.h"
#include "render/text_layout.h"
#include "tests/gfx/font_test_config.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::svg_doc;

svgscene::Attribute attribute(const std::string& name, const std::string& value) {
    svgscene::Attribute a;
    a.lead = " ";
    a.name = name;
    a.has_value = true;
    a.quote = '"';
    a.value = value;
    return a;
}

// The first element child (the svg root of a document, a group, a text).
template <typename N>
N& first_el(N& node) {
    for (auto& c : node.children) {
        if (c.is_element()) return c;
    }
    throw std::runtime_error("no element child");
}

std::vector<std::uint32_t> pixels(const gfx::Surface& s, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out.push_back(s.pixel(x, y));
    }
    return out;
}

class TextRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qv::test::use_test_fontconfig(); }
};

// Lays out the first `text` element of the document.
struct Layout {
    svgscene::Document doc;
    svgscene::RenderStats stats;
    std::vector<svgscene::TextChunk> chunks;

    explicit Layout(const std::string& body) : doc(svgscene::parse_document(svg_doc(body, 200, 100))) {
        const svgscene::Node& svg = first_el(doc.root);
        const svgscene::Node* text = nullptr;
        for (const auto& c : svg.children) {
            if (c.is_element()) {
                text = &c;
                break;
            }
        }
        svgscene::Style root, style;
        svgscene::cascade_style(root, svgscene::Style{}, svg);
        svgscene::cascade_style(style, root, *text);
        svgscene::Ctx ctx;
        ctx.stats = &stats;
        ctx.viewport_width = 200;
        ctx.viewport_height = 100;
        int current = -1;
        svgscene::TextPosition pos;
        pos.x = text->attr_number("x", 0);
        pos.y = text->attr_number("y", 0);
        pos.chunk_baseline = pos.y;
        svgscene::layout_text(ctx, *text, style, chunks, current, pos);
    }
    const svgscene::DrawnTextBlock& run(std::size_t c, std::size_t r) const {
        return chunks.at(c).spans.at(r);
    }
};

TEST_F(TextRender, LayoutAsData) {
    {
        Layout l(R"(<text x="10" y="20"><tspan>a</tspan><tspan>b</tspan></text>)");
        ASSERT_EQ(l.chunks.size(), 1u);
        EXPECT_EQ(l.chunks[0].x, 10);
        EXPECT_EQ(l.chunks[0].y, 20);
        EXPECT_EQ(l.chunks[0].spans.size(), 2u);
    }
    {  // a tspan with its own y starts a chunk; dx alone only shifts its first run
        Layout l(R"(<text x="10" y="20">a<tspan y="40">b</tspan><tspan dx="5">cd</tspan>e</text>)");
        ASSERT_EQ(l.chunks.size(), 2u);
        EXPECT_EQ(l.chunks[1].y, 40);
        ASSERT_EQ(l.chunks[1].spans.size(), 3u);
        EXPECT_EQ(l.run(1, 1).leading_kern, 5);
        EXPECT_EQ(l.run(1, 2).leading_kern, 0);
    }
    {  // dy lowers by a baseline shift, and the following sibling keeps it
        Layout l(R"(<text x="0" y="20">a<tspan dy="3">b</tspan><tspan>c</tspan></text>)");
        ASSERT_EQ(l.chunks.size(), 1u);
        EXPECT_EQ(l.run(0, 1).baseline_shift_kind, 3);
        EXPECT_EQ(l.run(0, 1).shift_length, -3);
        EXPECT_EQ(l.run(0, 2).shift_length, -3);
    }
    {  // per-character lists: as many values as the list has, then the parent's lists return
        Layout l(R"(<text x="0" y="20" dx="1 2 3 4 5 6"><tspan dx="7 8">abcd</tspan>ef</text>)");
        ASSERT_EQ(l.chunks.size(), 1u);
        EXPECT_EQ(l.run(0, 0).dx, (std::vector<double>{7, 8}));
        EXPECT_EQ(l.run(0, 1).dx, (std::vector<double>{1, 2}));
    }
    {  // rotate on a continuing tspan rotates the chunk; two values rotate nothing and note
        Layout l(R"(<text x="0" y="20">a<tspan rotate="30">b</tspan></text>)");
        EXPECT_EQ(l.chunks.at(0).rotation, 30);
        Layout m(R"(<text x="0" y="20" rotate="10 20">ab</text>)");
        EXPECT_EQ(m.chunks.at(0).rotation, 0);
        EXPECT_EQ(m.stats.notes["text-advanced"], 1);
    }
    {  // percentages against the viewport, em against the font size
        Layout l(R"(<text x="0" y="20" font-size="12" dx="10%">a<tspan dx="1em">b</tspan></text>)");
        EXPECT_EQ(l.chunks.at(0).x, 20);
        EXPECT_EQ(l.run(0, 1).leading_kern, 12);
    }
    {  // x lists note "text-advanced" and use the first number; textPath children are noted
        Layout l(R"(<text x="5 9" y="20">a<textPath href="#p">b</textPath></text>)");
        EXPECT_EQ(l.chunks.at(0).x, 5);
        EXPECT_EQ(l.stats.notes["text-advanced"], 2);
        EXPECT_EQ(l.chunks.at(0).spans.size(), 1u);
    }
    {  // anchors and entity decoding
        Layout l(R"(<text x="0" y="20" text-anchor="middle">a&amp;b</text>)");
        EXPECT_EQ(l.chunks.at(0).anchor, 1);
        EXPECT_EQ(l.run(0, 0).text, "a&b");
    }
    {  // a fill reference that is not a gradient falls back to the colour and notes it
        Layout l(R"(<text x="0" y="20" fill="url(#nothing) red">a</text>)");
        EXPECT_TRUE(l.run(0, 0).fill);
    }
}

TEST_F(TextRender, VerticalCellGetsOneVert) {
    svgscene::Ctx ctx;
    svgscene::Style style;
    style.vertical_cell = true;
    style.font_features = "\"vert\" 1";
    svgscene::Node text_node;
    text_node.kind = svgscene::NodeKind::text;
    text_node.raw = "x";
    const auto run = svgscene::make_text_run(ctx, text_node, style);
    EXPECT_EQ(run.font.features.size(), 1u);
    EXPECT_TRUE(run.vertical_cell);
}

TEST_F(TextRender, AttributeReaders) {
    svgscene::Document d = svgscene::parse_document(R"(<t a="10%" b="2em" c="1, 2 3" e=""/>)");
    const svgscene::Node& n = first_el(d.root);
    EXPECT_EQ(svgscene::length_attr(n, "a", 12, 200), 20);
    EXPECT_EQ(svgscene::length_attr(n, "b", 12, 200), 24);
    EXPECT_EQ(svgscene::length_attr(n, "e", 12, 200), 0);
    EXPECT_EQ(svgscene::length_attr(n, "missing", 12, 200), 0);
    EXPECT_EQ(svgscene::length_list_attr(n, "c", 12, 0), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(svgscene::has_number_list_attr(n, "c"));
    EXPECT_FALSE(svgscene::has_number_list_attr(n, "a"));
}

std::uint32_t darkest(const gfx::Surface& s, int x0, int y0, int x1, int y1) {
    int best = 255 * 3;
    std::uint32_t px = 0xFFFFFFFF;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto c = render_test::rgba(s.pixel(x, y));
            if (c.r + c.g + c.b < best) {
                best = c.r + c.g + c.b;
                px = s.pixel(x, y);
            }
        }
    }
    return px;
}

TEST_F(TextRender, DrawsTextThroughTheEngine) {
    const auto r = render_test::render_svg(
        svg_doc(R"(<text x="5" y="30" font-family="DejaVu Sans" font-size="24" fill="#0000ff">Hig</text>)", 80, 40),
        80, 40);
    EXPECT_EQ(r.stats.texts, 1);
    EXPECT_TRUE(render_test::near(darkest(*r.surface, 0, 0, 80, 40), 0xFF0000FF, 40));
    // Nothing outside the text.
    EXPECT_TRUE(render_test::near(r.surface->pixel(70, 38), 0xFFFFFFFF, 0));
}

struct Passes {
    svgscene::Document doc;
    svgscene::SceneRenderer renderer;
    std::unique_ptr<gfx::Surface> surface = gfx::Surface::create(120, 60);
    explicit Passes(const std::string& body)
        : doc(svgscene::parse_document(svg_doc(body, 120, 60))), renderer(&doc) {}
    svgscene::RenderStats pass() {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        svgscene::Rect none;
        return renderer.render_simple(&canvas, &none, false);
    }
};

TEST_F(TextRender, CacheMissesOnceThenReplays) {
    Passes p(R"(<g id="g" fill="black"><text data-ovra-nid="t1" x="5" y="30" font-size="20">Hello</text></g>)");
    auto first = p.pass();
    EXPECT_EQ(first.text_cache_misses, 1);
    EXPECT_EQ(first.text_cache_hits, 0);
    const auto before = pixels(*p.surface, 120, 60);
    auto second = p.pass();
    EXPECT_EQ(second.text_cache_hits, 1);
    EXPECT_EQ(second.text_cache_misses, 0);
    EXPECT_EQ(second.text_picture_replays, 1);
    const auto after = pixels(*p.surface, 120, 60);
    EXPECT_EQ(before, after);
    EXPECT_EQ(p.renderer.text_cache->entries.count("t1"), 1u);

    // A changed antialias setting must not replay the old picture.
    p.renderer.display.antialias = 0;
    EXPECT_EQ(p.pass().text_cache_misses, 1);
    EXPECT_EQ(p.pass().text_cache_hits, 1);

    // A changed ancestor attribute rebuilds.
    svgscene::Node& g = first_el(first_el(p.doc.root));
    g.put_attr("fill", attribute("fill", "red"), -1);
    EXPECT_EQ(p.pass().text_cache_misses, 1);
}

TEST_F(TextRender, KeysAndEviction) {
    Passes p(R"(<text x="5" y="30">Hi</text><rect width="5" height="5"/>)");
    p.pass();
    const svgscene::Node& text = first_el(first_el(p.doc.root));
    EXPECT_EQ(svgscene::text_cache_key(text), "#" + std::to_string(text.nid));
    EXPECT_EQ(p.renderer.text_cache->entries.count("#" + std::to_string(text.nid)), 1u);
    // Unused for five full passes: gone.
    svgscene::Node& t = first_el(first_el(p.doc.root));
    t.put_attr("visibility", attribute("visibility", "hidden"), -1);
    for (int i = 0; i < 5; ++i) p.pass();
    EXPECT_EQ(p.renderer.text_cache->entries.size(), 0u);
}

TEST_F(TextRender, GreekedTextDrawsBarsAndNeverRecords) {
    Passes p(R"(<text data-ovra-nid="g" x="5" y="30" font-size="6">Tiny words here</text>)");
    p.renderer.display.greek_below = 7;
    auto s = p.pass();
    EXPECT_EQ(s.greeked_chunks, 1);
    EXPECT_FALSE(p.renderer.text_cache->entries.at("g").picture);
    EXPECT_TRUE(render_test::near(darkest(*p.surface, 0, 0, 120, 60), 0xFF8C8C8C, 4));
    p.renderer.display.greek_below = 0;
    EXPECT_EQ(p.pass().greeked_chunks, 0);
}

TEST_F(TextRender, OpacityLayerAndHiddenText) {
    auto r = render_test::render_svg(svg_doc(R"(<text x="5" y="30" opacity="0.5">Hi</text><text x="5" y="30" visibility="hidden">Hi</text>)", 60, 40), 60, 40);
    EXPECT_EQ(r.stats.opacity_layers, 1);
    EXPECT_EQ(r.stats.texts, 1);
}

TEST_F(TextRender, GradientOverTheTextBoxAndPaintFallbacks) {
    // The gradient runs across the text's own box: red at its left end, blue at its right.
    const auto r = render_test::render_svg(
        svg_doc(R"x(<defs><linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient></defs>)x"
                R"x(<text x="40" y="40" font-family="DejaVu Sans" font-size="36" fill="url(#g)">IIIIIIIIII</text>)x", 200, 50),
        200, 50);
    EXPECT_EQ(r.stats.text_cache_misses, 0) << "a paint box bypasses the cache";
    EXPECT_GE(r.stats.gradients, 1);
    int left_red = 0, right_blue = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 40; x < 60; ++x) {
            const auto c = render_test::rgba(r.surface->pixel(x, y));
            left_red += c.r > 150 && c.b < 100;
        }
        for (int x = 120; x < 200; ++x) {
            const auto c = render_test::rgba(r.surface->pixel(x, y));
            right_blue += c.b > 120 && c.r < 120 && c.g < 100;
        }
    }
    EXPECT_GT(left_red, 10);
    EXPECT_GT(right_blue, 10);

    // A pattern reference is no gradient: the fallback colour paints and the pass notes it.
    const auto p = render_test::render_svg(
        svg_doc(R"x(<defs><pattern id="p" width="4" height="4"/></defs><text x="2" y="30" font-size="30" fill="url(#p) #00ff00">H</text>)x", 40, 40),
        40, 40);
    EXPECT_EQ(p.stats.notes.count("text-gradient"), 1u);
    EXPECT_TRUE(render_test::near(darkest(*p.surface, 0, 0, 40, 40), 0xFF00FF00, 30));
}

TEST_F(TextRender, OutlineModeDrawsBlackWithoutStrokes) {
    const auto r = render_test::render_svg(
        svg_doc(R"x(<text x="2" y="30" font-size="30" fill="#ff0000" stroke="#00ff00" stroke-width="3">H</text>)x", 40, 40),
        40, 40, 0xFFFFFFFF, [](svgscene::SceneRenderer& renderer) { renderer.outline_mode = true; });
    bool coloured = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const auto c = render_test::rgba(r.surface->pixel(x, y));
            coloured = coloured || std::abs(c.r - c.g) > 30 || std::abs(c.g - c.b) > 30;
        }
    }
    EXPECT_FALSE(coloured);
    EXPECT_TRUE(render_test::near(darkest(*r.surface, 0, 0, 40, 40), 0xFF000000, 30));
}

TEST_F(TextRender, TextOnAPathAndAMissingPath) {
    // Along a vertical path the glyphs stand in a column near x = 20, not on the first baseline.
    const auto r = render_test::render_svg(
        svg_doc(R"x(<defs><path id="p" d="M20 5 L20 95"/></defs><text font-family="DejaVu Sans" font-size="14" fill="#0000ff"><textPath href="#p">HHHHHH</textPath></text>)x", 60, 100),
        60, 100);
    EXPECT_EQ(r.stats.texts, 1);
    int column = 0, elsewhere = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool ink = render_test::rgba(r.surface->pixel(x, y)).r < 128;
            (x >= 2 && x <= 38 ? column : elsewhere) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(column, 100);
    EXPECT_EQ(elsewhere, 0);

    // A path reference that names nothing: the text's own children draw, the textPath is noted.
    const auto m = render_test::render_svg(
        svg_doc(R"x(<text x="2" y="30" font-size="24">H<textPath href="#none">lost</textPath></text>)x", 60, 40),
        60, 40);
    EXPECT_EQ(m.stats.texts, 1);
    EXPECT_GE(m.stats.notes.at("text-advanced"), 1);
    EXPECT_TRUE(render_test::near(darkest(*m.surface, 0, 0, 60, 40), 0xFF000000, 40));
}

TEST_F(TextRender, DeepTspanNestDoesNotOverflow) {
    std::string body = "<text x=\"5\" y=\"30\">";
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) body += "<tspan>";
    body += "deep";
    for (int i = 0; i < depth; ++i) body += "</tspan>";
    body += "</text>";
    svgscene::Document doc = svgscene::parse_document(svg_doc(body, 40, 40));
    const svgscene::Node& text = first_el(first_el(doc.root));
    EXPECT_FALSE(svgscene::subtree_has_image_or_id(text));
    EXPECT_FALSE(svgscene::text_needs_paint_box(text, svgscene::Style{}));
    auto r = render_test::render_svg(svg_doc(body, 40, 40), 40, 40);
    EXPECT_GE(r.stats.notes["nesting-too-deep"], 1);
}

}  // namespace
