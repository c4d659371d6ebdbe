// The measuring walk of point text, styled display texts and the bounds of text nodes.
#include "text/shaping/text_chunks.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"
#include "tests/gfx/font_test_config.h"
#include "tests/text/shaping/nid_lookup.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

struct Parsed {
    Document doc;
    const Node& node(const char* id) const {
        return *doc.root.find_descendant(test::nid_of(doc.root, id));
    }
};

TEST(TextChunks, ChunksFollowPositions) {
    const Parsed p{parse_document(
        "<svg><text id='t' x='5' y='9'>a<tspan x='10' y='20'>b</tspan><tspan>c</tspan>"
        "<tspan x='30' text-anchor='middle'>d</tspan><tspan dx='4'>e</tspan></text></svg>")};
    std::vector<MeasureChunk> chunks;
    ASSERT_TRUE(
        collect_text_chunks(p.node("t"), TextFont{}, 0, false, chunks, -1, 0, 0, true, nullptr));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].x, 5);
    ASSERT_EQ(chunks[1].segments.size(), 2u);  // "b", then "c" continuing the chunk
    EXPECT_EQ(chunks[1].segments[1].text, "c");
    EXPECT_EQ(chunks[2].anchor, 1);
    ASSERT_EQ(chunks[2].segments.size(), 2u);  // the single dx moves, no new chunk
    EXPECT_TRUE(chunks[2].segments[1].offsets.keys.empty());
}

TEST(TextChunks, PerCharacterOffsetsAndRefusals) {
    const Parsed p{
        parse_document("<svg><text id='t' dx='1 2 3'>ab<tspan>c</tspan></text>"
                       "<text id='tp'><textPath href='#x'>a</textPath></text>"
                       "<text id='tr'><tspan><tref/></tspan></text></svg>")};
    std::vector<MeasureChunk> chunks;
    ASSERT_TRUE(
        collect_text_chunks(p.node("t"), TextFont{}, 0, false, chunks, -1, 0, 0, true, nullptr));
    ASSERT_EQ(chunks.size(), 1u);
    ASSERT_EQ(chunks[0].segments.size(), 2u);
    EXPECT_EQ(chunks[0].segments[0].offsets.keys.size(), 2u);
    EXPECT_EQ(chunks[0].segments[1].offsets.dx, std::vector<double>{3});
    chunks.clear();
    EXPECT_FALSE(
        collect_text_chunks(p.node("tp"), TextFont{}, 0, false, chunks, -1, 0, 0, true, nullptr));
    EXPECT_FALSE(
        collect_text_chunks(p.node("tr"), TextFont{}, 0, false, chunks, -1, 0, 0, true, nullptr));
    // Hostile nesting is refused, not walked into a stack overflow.
    std::string deep = "<text>";
    for (int i = 0; i < 20000; ++i) deep += "<tspan>";
    deep += "x</text>";
    const Document nested = parse_document(deep);
    EXPECT_FALSE(collect_text_chunks(*Node::first_element_child(&nested.root), TextFont{}, 0, false,
                                     chunks, -1, 0, 0, true, nullptr));
    CharOffsetState state{{1, 2}, {}, 0};
    std::vector<double> dx, dy;
    double sx = 0, sy = 0;
    EXPECT_EQ(take_char_offsets(state, "\xC3\xA9z!", dx, dy, sx, sy), 3u);
    EXPECT_EQ(sx, 3);
    EXPECT_EQ(state.position, 3u);
}

TEST(TextChunks, StyledTextOfNode) {
    const Parsed p{parse_document(
        "<svg><text id='plain'>Hello <tspan id='b' font-weight='bold'>world</tspan></text>"
        "<text id='spaced'>a   b</text><text id='path'><textPath>a</textPath></text></svg>")};
    const StyledText plain =
        styled_text_of_node(p.doc.root, p.node("plain"), TextFont{}, 0, "Hello world");
    ASSERT_TRUE(plain.valid);
    EXPECT_FALSE(plain.remapped);
    ASSERT_EQ(plain.runs.size(), 2u);
    EXPECT_EQ(plain.runs[0].end, 6u);
    EXPECT_EQ(plain.runs[1].font.weight, 700);
    const StyledText spaced =
        styled_text_of_node(p.doc.root, p.node("spaced"), TextFont{}, 0, "a   b");
    ASSERT_TRUE(spaced.valid);
    EXPECT_TRUE(spaced.remapped);
    EXPECT_EQ(spaced.text, "a b");
    EXPECT_EQ(spaced.index_map.size(), 5u);
    EXPECT_FALSE(styled_text_of_node(p.doc.root, p.node("spaced"), TextFont{}, 0, "other").valid);
    EXPECT_FALSE(styled_text_of_node(p.doc.root, p.node("path"), TextFont{}, 0, "a").valid);
}

TEST(TextChunks, SmallHelpers) {
    struct Case {
        const char* text;
        std::size_t at;
        std::uint32_t cp;
    };
    const Case cases[] = {{"A", 0, 'A'},
                          {"\xC3\xA9", 0, 0xE9},
                          {"\xC3\xA9", 1, 0},
                          {"\xF0\x9F\x98\x80", 0, 0x1F600},
                          {"\xE2\x82", 0, 0},
                          {"\xF8\x80", 0, 0},
                          {"\xC3"
                           "A",
                           0, 0},
                          {"", 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(utf8_code_point_at(c.text, c.at), c.cp) << c.text;
    EXPECT_EQ(dominant_baseline_shift(1, -8, 2), 8);
    EXPECT_EQ(dominant_baseline_shift(2, -8, 2), -2);
    EXPECT_EQ(dominant_baseline_shift(3, -8, 2), 3);
    EXPECT_EQ(dominant_baseline_shift(0, -8, 2), 0);
}

class TextBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        qv::test::use_test_fontconfig();
        ASSERT_TRUE(engine.is_usable());
    }
    TextEngine engine;
};

TEST_F(TextBoundsTest, BoxesOfStraightEmptyAndPathText) {
    const Parsed p{parse_document(
        "<svg font-family='DejaVu Sans' font-size='20'><path id='line' d='M0 100 H400'/>"
        "<text id='t' x='10' y='50'>Hello</text>"
        "<text id='mid' x='100' y='50' text-anchor='middle'>Hello</text>"
        "<text id='empty' x='10' y='20'/>"
        "<text id='onpath'><textPath href='#line'>Hello</textPath></text>"
        "<g id='g'/></svg>")};
    double l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(text_node_bounds(p.doc.root, engine, p.node("t"), l, t, r, b));
    EXPECT_EQ(l, 10);
    EXPECT_LT(t, 50);
    EXPECT_GT(b, 50);
    const double width = r - l;
    ASSERT_TRUE(text_node_bounds(p.doc.root, engine, p.node("mid"), l, t, r, b));
    EXPECT_NEAR(l, 100 - width / 2, 1e-9);
    ASSERT_TRUE(text_node_bounds(p.doc.root, engine, p.node("empty"), l, t, r, b));
    EXPECT_EQ(l, 10);
    EXPECT_EQ(r, 10);
    EXPECT_LT(t, 20);
    EXPECT_GT(b, 20);
    ASSERT_TRUE(text_node_bounds(p.doc.root, engine, p.node("onpath"), l, t, r, b));
    EXPECT_NEAR(l, 0, 1);
    EXPECT_NEAR(r, width, 1);
    EXPECT_LT(t, 100);
    EXPECT_GT(b, 100);
    EXPECT_FALSE(text_node_bounds(p.doc.root, engine, p.node("g"), l, t, r, b));
}

}  // namespace
}  // namespace svgscene
