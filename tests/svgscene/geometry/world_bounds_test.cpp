#include "svgscene/geometry/world_bounds.h"

#include <gtest/gtest.h>

#include "svgscene/geometry/clip_geometry.h"
#include "svgscene/geometry/element_id_allocator.h"
#include "svgscene/core/xml_reader.h"

using namespace svgscene;

namespace {
const Node* by_id(const Document& doc, const char* id) { return find_element_by_id(doc.root, id); }
}  // namespace

TEST(WorldMatrix, ParentTimesChild) {
    const Document doc = parse_document(
        "<svg transform='scale(7)'><g transform='translate(10,0)'><rect id='r' "
        "transform='scale(2)'/></g></svg>");
    EXPECT_EQ(node_world_matrix(doc.root, by_id(doc, "r")->nid), (Mat3{14, 0, 0, 14, 70, 0}));
    EXPECT_EQ(node_world_matrix(doc.root, doc.root.nid), Mat3{});
    EXPECT_EQ(node_world_matrix(doc.root, 123456), Mat3{});
}

TEST(WorldBounds, StrokeInkAndNonRendering) {
    const Document doc = parse_document(
        "<svg><rect id='s' width='10' height='10' stroke='black' stroke-width='4'/>"
        "<g transform='scale(2)'><rect id='s2' width='10' height='10' stroke='black' "
        "stroke-width='4'/></g>"
        "<rect id='out' width='10' height='10' stroke='#000' stroke-width='4' "
        "data-ovra-stroke-align='outside'/>"
        "<rect id='in' width='10' height='10' stroke='#000' stroke-width='4' "
        "data-ovra-stroke-align='inside'/>"
        "<defs id='d'><rect width='10' height='10'/></defs>"
        "<linearGradient id='lg'><rect width='10' height='10'/></linearGradient>"
        "<use id='lost' href='#missing'/></svg>");
    struct Case {
        const char* id;
        bool visual;
        Rect box;
    };
    const Case cases[] = {
        {"s", true, {-2, -2, 12, 12}},  {"s", false, {0, 0, 10, 10}},
        {"s2", true, {-4, -4, 24, 24}}, {"out", true, {-4, -4, 14, 14}},
        {"in", true, {0, 0, 10, 10}},   {"d", false, {}},
        {"lg", false, {}},              {"lost", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world_bounds_of(doc.root, by_id(doc, c.id)->nid, c.visual), c.box) << c.id;

    const Rect box = shape_bbox(*by_id(doc, "s"), Mat3::scale(3, 3), Rect{}, true, Rect{}, nullptr,
                                nullptr);
    EXPECT_EQ(box, (Rect{-6, -6, 36, 36}));  // 4 × 0.5 × 3
    EXPECT_EQ(item_world_bounds(doc.root, {by_id(doc, "s")->nid, 77777, by_id(doc, "d")->nid},
                                false),
              (Rect{0, 0, 10, 10}));
    EXPECT_TRUE(world_bounds_of(doc.root, 77777, false).is_empty());
}

TEST(WorldBounds, SurvivesHostileNesting) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    deep += "<rect id='r' width='1' height='1'/>";
    const Document doc = parse_document(deep);
    const Rect r = subtree_world_bounds(doc.root, doc.root.children[0], false, Rect{});
    EXPECT_EQ(r, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(node_world_matrix(doc.root, 999999999), Mat3{});
}

TEST(IdAllocator, SkipsUsedIdsAndUsesNonce) {
    struct Case {
        const char* xml;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"<svg/>", "svg_1", "svg_2"},
        {"<svg id='svg_1'><g><rect id='svg_3'/></g></svg>", "svg_2", "svg_4"},
        {"<svg nonce=''/>", "svg_1", "svg_2"},
        {"<svg nonce='k7'><svg nonce='x'/></svg>", "svg_k7_1", "svg_k7_2"},
        {"<g><rect id=''/><rect id='svg_1'/></g>", "svg_2", "svg_3"},
    };
    for (const Case& c : cases) {
        const Document doc = parse_document(c.xml);
        IdAllocator ids(doc.root);
        EXPECT_EQ(ids.next(), c.first) << c.xml;
        EXPECT_EQ(ids.next(), c.second) << c.xml;
        EXPECT_EQ(IdAllocator(doc.root).next(), c.first);  // a second allocator starts afresh
    }
}
