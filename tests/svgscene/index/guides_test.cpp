// Ruler guides: the layer lookup, guide hits, thresholds and the undoable move.
#include "svgscene/index/guides.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/index/world_matrix_cache.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

constexpr const char* kGuides =
    "<svg><g id='ovra_guides_layer' transform='translate(10,0)'>"
    "<line id='a' data-ovra-guide='v' x1='100' y1='0' x2='100' y2='500'/>"
    "<line id='b' data-ovra-guide='v' x1='106' y1='0' x2='106' y2='500'/>"
    "<line id='c' data-ovra-guide='h' x1='0' y1='50' x2='500' y2='50' data-ovra-guide-locked='true'/>"
    "<line data-ovra-guide='h' x1='0' y1='80' x2='500' y2='80'/>"
    "<line id='e' data-ovra-guide='x' x1='0' y1='120.5' x2='500' y2='120.5' data-ovra-guide-locked='TRUE'/>"
    "</g><g data-ovra-guides-layer='1'/></svg>";

TEST(Guides, LayerLookupIsCachedByKey) {
    Scene scene(parse_document(kGuides));
    GuidesLayerCache cache;
    WorldMatrixCache matrices;
    Mat3 m;
    SceneCacheKey key{&scene, 1, true};
    const Node* layer = cache.find(scene, key, &m, &matrices);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->attr("id"), "ovra_guides_layer");
    EXPECT_EQ(m.e, 10);
    Scene none(parse_document("<svg/>"));
    GuidesLayerCache c3;
    EXPECT_EQ(c3.find(none, {&none, 0, false}, &m, nullptr), nullptr);
    EXPECT_EQ(m, Mat3{});
}

TEST(Guides, NearestAndAnyGuide) {
    Scene scene(parse_document(kGuides));
    const Node& layer = scene.document.root.children[0].children[0];
    const Mat3 world = Mat3::translate(10, 0), view = Mat3::scale(2, 2);
    std::string id, orientation;
    double coord = 0;
    // Display scale 2: view units equal document units here. Guide a at x 110, b at 116.
    struct Case {
        double x, y;
        bool found;
        const char* id;
    } cases[] = {{113, 5, true, "b"},    // equidistant: the later guide
                 {105, 5, true, "a"},    // exactly at the tolerance
                 {104.9, 5, false, ""},
                 {300, 50, false, ""},   // on the locked guide only
                 {300, 82, false, ""},   // the guide without id is invisible
                 {300, 120, true, "e"}}; // "TRUE" does not lock
    for (const Case& c : cases) {
        id.clear();
        EXPECT_EQ(nearest_guide(layer, world, view, 2, {c.x, c.y}, 5, id, orientation, coord),
                  c.found)
            << c.x;
        EXPECT_EQ(id, c.id) << c.x;
    }
    ASSERT_TRUE(nearest_guide(layer, world, view, 2, {300, 120}, 5, id, orientation, coord));
    EXPECT_EQ(coord, 120.5);
    EXPECT_EQ(orientation, "x");
    EXPECT_TRUE(any_guide_near(layer, world, view, 2, {300, 50}, 5));
    EXPECT_TRUE(any_guide_near(layer, world, view, 2, {300, 82}, 5));
    EXPECT_FALSE(any_guide_near(layer, world, view, 2, {300, 100}, 5));
    EXPECT_DOUBLE_EQ(distance_to_segment({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST(Guides, MoveGuideIsOneUndoableStep) {
    Scene scene(parse_document(kGuides));
    const std::uint64_t a = 4, c = 6;
    struct Case {
        std::uint64_t id;
        double to;
        bool moved;
        const char* a1;
        const char* a2;
    } cases[] = {{a, 10.5, true, "11", "11"}, {a, 11, false, "11", "11"},
                 {a, -10.5, true, "-11", "-11"}, {c, 60.2, true, "60", "60"},
                 {2, 5, false, "", ""}, {999, 5, false, "", ""}};
    for (const Case& k : cases) {
        const std::size_t before = scene.history.entries.size();
        EXPECT_EQ(scene.move_guide(k.id, k.to), k.moved) << k.to;
        EXPECT_EQ(scene.history.entries.size(), before + (k.moved ? 1 : 0));
        if (!k.moved || k.id == 999 || k.id == 2) continue;
        const Node& g = *scene.find_node(k.id);
        const bool v = g.attr("data-ovra-guide") == "v";
        EXPECT_EQ(g.attr(v ? "x1" : "y1"), k.a1);
        EXPECT_EQ(g.attr(v ? "x2" : "y2"), k.a2);
        EXPECT_EQ(scene.history.entries.back()->label, "Move Guide");
    }
}

TEST(Guides, Thresholds) {
    GuideThresholds t;
    const Node g = test::element_from("<line id='a'/>");
    EXPECT_FALSE(t.hides(g, 50));
    t.reset(7, 3);
    t.set("a", 5.0);
    EXPECT_FALSE(t.has_entries);
    t.set("a", 100);
    EXPECT_TRUE(t.hides(g, 50));
    EXPECT_FALSE(t.hides(g, 100));  // equal: still shown
    EXPECT_FALSE(t.hides(g, 0));
    EXPECT_FALSE(t.hides(test::element_from("<line id='b'/>"), 50));
}

}  // namespace
}  // namespace svgscene
