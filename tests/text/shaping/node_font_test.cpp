// Font properties of scene elements, their cascade, editor style maps and font equality.
#include "text/shaping/node_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"
#include "tests/text/shaping/nid_lookup.h"

namespace svgscene {
namespace {

using test::nid_of;

Node element(const std::string& xml) {
    Document doc = parse_document(xml);
    return *Node::first_element_child(&doc.root);
}

TEST(NodeFont, StyleDeclarations) {
    EXPECT_EQ(style_declaration_value("fill: red; font-size : 30 ;x:y", "font-size"), "30");
    EXPECT_EQ(style_declaration_value("font-size:30", "Font-size"), "");
    EXPECT_EQ(style_declaration_value("a:1;b:2", "b"), "2");
    EXPECT_EQ(style_declaration_value("no colon here", "a"), "");
    EXPECT_EQ(style_declaration_value("a:1", "b"), "");
    EXPECT_EQ(style_declaration_value("", "a"), "");
}

TEST(NodeFont, ElementPropertiesTable) {
    struct Case {
        const char* attrs;
        double size;
        int weight;
        double letter_spacing;
        double hscale;
        bool kerning;
    };
    const Case cases[] = {
        {"font-size='12px'", 12, 400, 0, 1, true},
        {"font-size='0'", 24, 400, 0, 1, true},
        {"font-size='-3'", 24, 400, 0, 1, true},
        {"font-size='20' style='font-size:30'", 30, 400, 0, 1, true},
        {"font-size='20' style='font-size: ;fill:red'", 20, 400, 0, 1, true},
        {"font-weight='600'", 24, 600, 0, 1, true},
        {"font-weight='Bold'", 24, 400, 0, 1, true},
        {"font-weight='bolder'", 24, 700, 0, 1, true},
        {"font-weight='lighter'", 24, 300, 0, 1, true},
        {"font-size='20' letter-spacing='0.1em'", 20, 400, 2, 1, true},
        {"letter-spacing='3pt'", 24, 400, 4, 1, true},
        {"letter-spacing='normal'", 24, 400, 0, 1, true},
        {"data-ovra-hscale='80'", 24, 400, 0, 0.8, true},
        {"data-ovra-hscale='0'", 24, 400, 0, 1, true},
        {"font-kerning='none' data-ovra-kerning='auto'", 24, 400, 0, 1, true},
        {"font-kerning='auto' data-ovra-kerning='0'", 24, 400, 0, 1, false},
        {"font-kerning='none'", 24, 400, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        const Node e = element(std::string("<text ") + c.attrs + "/>");
        TextFont font;
        int anchor = 0;
        apply_node_font_properties(e, font, anchor);
        EXPECT_DOUBLE_EQ(font.size, c.size);
        EXPECT_EQ(font.weight, c.weight);
        EXPECT_NEAR(font.letter_spacing, c.letter_spacing, 1e-12);
        EXPECT_DOUBLE_EQ(font.horizontal_scale, c.hscale);
        EXPECT_EQ(font.kerning, c.kerning);
    }
}

TEST(NodeFont, FamilyStyleStretchAndVariations) {
    const Node e = element(
        "<text font-family=' Noto Serif, serif ' font-style='oblique' font-stretch='condensed' "
        "style=\"font-variation-settings: 'wght' 650\" word-spacing='0.5em' font-size='10'/>");
    TextFont font;
    int anchor = 7;
    apply_node_font_properties(e, font, anchor);
    EXPECT_EQ(font.family, "Noto Serif, serif");
    EXPECT_EQ(font.style, 2);
    EXPECT_EQ(font.width_class, 3);
    EXPECT_DOUBLE_EQ(font.stretch, 75);
    ASSERT_EQ(font.variations.size(), 1u);
    EXPECT_FLOAT_EQ(font.variations[0].second, 650);
    EXPECT_DOUBLE_EQ(font.word_spacing, 5);
    EXPECT_EQ(anchor, 7);  // no text-anchor: unchanged
}

TEST(NodeFont, CascadeDescendantWinsAndAnchorResets) {
    const Document doc = parse_document(
        "<svg font-size='10' font-family='A'><g xml:space='preserve'>"
        "<text id='t' text-anchor='middle' font-weight='bold'>"
        "<tspan id='s' text-anchor='start' font-size='30'>x</tspan>"
        "<tspan id='m'>y</tspan></text></g></svg>");
    TextFont font;
    int anchor = 5;
    bool space = false;
    cascade_text_font(doc.root, nid_of(doc.root, "s"), font, anchor, nullptr, &space);
    EXPECT_EQ(font.family, "A");
    EXPECT_DOUBLE_EQ(font.size, 30);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(anchor, 0);
    EXPECT_TRUE(space);
    cascade_text_font(doc.root, nid_of(doc.root, "m"), font, anchor);
    EXPECT_EQ(anchor, 1);
    EXPECT_DOUBLE_EQ(font.size, 10);
    // An unknown node leaves the defaults, whatever the font held before.
    cascade_text_font(doc.root, 987654, font, anchor, nullptr, &space);
    EXPECT_TRUE(font.equals(TextFont{}));
    EXPECT_EQ(anchor, 0);
    EXPECT_FALSE(space);
}

TEST(NodeFont, FontAtNodeThroughSceneIndexAndSearch) {
    Scene scene(
        parse_document("<svg font-size='11'><g font-family='B'><text id='t' font-size='14'>"
                       "<tspan id='s' font-weight='300'>x</tspan></text></g></svg>"));
    const std::uint64_t id = nid_of(scene.document.root, "s");
    TextFont font;
    int anchor = 0;
    font_at_node(&scene, id, font, anchor);
    EXPECT_EQ(font.family, "B");
    EXPECT_DOUBLE_EQ(font.size, 14);
    EXPECT_EQ(font.weight, 300);
    TextFont searched;
    cascade_text_font(scene.document.root, id, searched, anchor);
    EXPECT_TRUE(font.equals(searched));
    font_at_node(nullptr, id, font, anchor);
    EXPECT_TRUE(font.equals(TextFont{}));
    font_at_node(&scene, 424242, font, anchor);
    EXPECT_TRUE(font.equals(TextFont{}));
}

TEST(NodeFont, StyleMaps) {
    TextFont base;
    base.size = 10;
    const TextFont f = font_from_style_map(
        base, {{"ff", "Serif"}, {"fs", "20"}, {"fw", "bold"}, {"fi", "italic"}, {"ts", "50"}});
    EXPECT_EQ(f.family, "Serif");
    EXPECT_DOUBLE_EQ(f.size, 20);
    EXPECT_EQ(f.weight, 700);
    EXPECT_EQ(f.style, 1);
    EXPECT_DOUBLE_EQ(f.letter_spacing, 1);
    const TextFont g = font_from_style_map(base, {{"ff", ""}, {"fs", "-4"}, {"fi", "normal"}});
    EXPECT_EQ(g.family, "Sans");
    EXPECT_DOUBLE_EQ(g.size, 10);
    EXPECT_EQ(g.style, 0);
    EXPECT_EQ(style_map_find({{"a", ""}}, "a"), nullptr);
    EXPECT_EQ(style_map_find({}, "a"), nullptr);
}

TEST(NodeFont, EqualityIgnoresWordSpacingButNotNaN) {
    TextFont a, b;
    b.word_spacing = 3;
    b.features = {{1, 1}};
    b.optical_kerning = true;
    EXPECT_TRUE(a.equals(b));
    b.variations = {{0x77676874u, 400.f}};
    EXPECT_FALSE(a.equals(b));
    a.variations = {{0x77676874u, 400.f}};
    EXPECT_TRUE(a.equals(b));
    a.letter_spacing = std::numeric_limits<double>::quiet_NaN();
    b.letter_spacing = a.letter_spacing;
    EXPECT_FALSE(a.equals(b));
}

}  // namespace
}  // namespace svgscene
