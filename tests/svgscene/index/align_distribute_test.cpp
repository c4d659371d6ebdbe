// Align and distribute: offsets per mode, one "position" step, refusals.
#include "svgscene/index/align_distribute.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/core/xml_reader.h"

namespace svgscene {
namespace {

// Rects of height 10 at the given left edges and widths; ids 3, 4, 5, ... in order.
std::string boxes(std::initializer_list<std::pair<double, double>> rects) {
    std::string text = "<svg>";
    double y = 0;
    for (auto [x, w] : rects) {
        text += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='" +
                std::to_string(w) + "' height='10'/>";
        y += 20;
    }
    return text + "</svg>";
}

double left_of(Scene& s, std::uint64_t id) { return world_bounds_of(s.document.root, id, false).left; }

TEST(AlignDistribute, AlignLeftMovesOnlyWhatMustMove) {
    Scene scene(parse_document(boxes({{10, 5}, {20, 5}, {30, 5}})));
    ASSERT_TRUE(scene.align({3, 4, 5}, AlignMode::left, AlignReference::selection, {}, false));
    ASSERT_EQ(scene.history.entries.size(), 1u);
    EXPECT_EQ(scene.history.entries[0]->label, "position");
    for (std::uint64_t id : {3, 4, 5}) EXPECT_DOUBLE_EQ(left_of(scene, id), 10);
    std::set<std::uint64_t> touched;
    scene.history.entries[0]->collect_touched(touched);
    EXPECT_EQ(touched, (std::set<std::uint64_t>{4, 5}));
}

TEST(AlignDistribute, AlignReferences) {
    Scene scene(parse_document(boxes({{10, 5}, {40, 20}})));
    EXPECT_FALSE(scene.align({3}, AlignMode::left, AlignReference::selection, {}, false));
    EXPECT_TRUE(scene.align({3}, AlignMode::right, AlignReference::rectangle, {0, 0, 100, 100}, false));
    EXPECT_DOUBLE_EQ(world_bounds_of(scene.document.root, 3, false).right, 100);
    EXPECT_TRUE(scene.align({3, 4}, AlignMode::centre_x, AlignReference::key_object, {}, false, 4));
    EXPECT_DOUBLE_EQ(left_of(scene, 3), 47.5);
    EXPECT_FALSE(scene.align({3, 4}, AlignMode::left, AlignReference::key_object, {}, false, 9));
    EXPECT_FALSE(scene.align({3, 4}, static_cast<AlignMode>(9), AlignReference::selection, {}, false));
    EXPECT_EQ(scene.history.entries.size(), 2u);
}

TEST(AlignDistribute, DistributeModes) {
    struct Case {
        std::initializer_list<std::pair<double, double>> boxes;
        DistributeMode mode;
        std::uint64_t key;
        DistributeSpacing spacing;
        std::vector<double> lefts;  // by id 3, 4, 5
    } cases[] = {
        {{{0, 10}, {10, 10}, {40, 10}}, DistributeMode::left, 0, {}, {0, 20, 40}},
        {{{0, 10}, {15, 10}, {50, 10}}, DistributeMode::gap_x, 0, {}, {0, 25, 50}},
        {{{0, 10}, {15, 10}, {50, 10}}, DistributeMode::gap_x, 4, {}, {5, 15, 25}},
        {{{0, 10}, {15, 10}, {50, 10}}, DistributeMode::gap_x, 0, {2, true}, {0, 12, 24}},
        {{{0, 10}, {15, 10}, {50, 10}}, DistributeMode::left, 5, {}, {50, 50, 50}},
        {{{0, 10}, {15, 10}, {50, 10}}, DistributeMode::left, 4, {5, true}, {10, 15, 20}},
        {{{30, 10}, {0, 10}, {10, 10}}, DistributeMode::right, 0, {}, {30, 0, 15}},
    };
    for (const Case& c : cases) {
        Scene scene(parse_document(boxes(c.boxes)));
        scene.distribute({3, 4, 5}, c.mode, false, c.key, c.spacing);
        for (std::uint64_t id = 3; id <= 5; ++id)
            EXPECT_DOUBLE_EQ(left_of(scene, id), c.lefts[id - 3])
                << "mode " << int(c.mode) << " key " << c.key << " id " << id;
        EXPECT_LE(scene.history.entries.size(), 1u);
    }
}

TEST(AlignDistribute, DistributeRefusals) {
    Scene scene(parse_document(boxes({{0, 10}, {10, 10}, {40, 10}}) ));
    EXPECT_FALSE(scene.distribute({3, 4}, DistributeMode::left, false, 0, {}));
    EXPECT_FALSE(scene.distribute({3, 4, 5}, DistributeMode::left, false, 9, {}));
    EXPECT_FALSE(scene.distribute({3, 4, 99}, DistributeMode::left, false, 0, {}));
    EXPECT_TRUE(scene.history.entries.empty());
}

TEST(AlignDistribute, PageItemsMoveByTransform) {
    Scene scene(parse_document(
        "<svg><rect x='0' y='0' width='10' height='10'/>"
        "<rect data-idml-self='u1' x='30' y='0' width='10' height='10' transform='scale(1)'/></svg>"));
    ASSERT_TRUE(scene.align({3, 4}, AlignMode::left, AlignReference::selection, {}, false));
    const Node& item = *scene.find_node(4);
    EXPECT_EQ(item.attr("x"), "30");
    EXPECT_EQ(item.attr("transform").substr(0, 10), "translate(");
    EXPECT_DOUBLE_EQ(left_of(scene, 4), 0);
}

}  // namespace
}  // namespace svgscene
