// The world matrix cache: hits, revisions, text-only carry-over, and agreement with the walk.
#include "svgscene/index/world_matrix_cache.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/index/hit_fixture.h"

namespace svgscene {
namespace {

TEST(WorldMatrixCache, AgreesWithTheTreeWalkOnEveryNode) {
    Scene scene(parse_document(test::kProxySvg));
    WorldMatrixCache cache;
    std::vector<std::uint64_t> ids;
    scene.document.root.for_each_element([&](const Node& n) { ids.push_back(n.nid); });
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint64_t id : ids)
            EXPECT_EQ(cache.world_of(&scene, scene.document.root, id),
                      node_world_matrix(scene.document.root, id))
                << id;
    }
    EXPECT_EQ(cache.hits, ids.size());  // pre-order: a node is first asked for after its parents
    EXPECT_EQ(cache.world_of(&scene, scene.document.root, 9999), Mat3{});
}

TEST(WorldMatrixCache, RevisionsRotateAndOtherRootsWalk) {
    Scene scene(parse_document("<svg><g transform='translate(5,0)'><rect/></g></svg>"));
    WorldMatrixCache cache;
    EXPECT_EQ(cache.world_of(&scene, scene.document.root, 4).e, 5);
    EXPECT_EQ(cache.world_of(&scene, scene.document.root, 4).e, 5);
    EXPECT_EQ(cache.hits, 1u);
    Transaction tx = scene.begin("Move");
    tx.set_attr(3, "transform", std::string("translate(7,0)"));
    scene.commit(tx);
    EXPECT_EQ(cache.world_of(&scene, scene.document.root, 4).e, 7);
    EXPECT_TRUE(cache.previous_valid);
    const Node other = scene.document.root;
    const std::uint64_t walks = cache.full_walks;
    EXPECT_EQ(cache.world_of(&scene, other, 4).e, 7);
    EXPECT_EQ(cache.full_walks, walks + 1);
}

TEST(WorldMatrixCache, TextOnlyChangeDropsOnlyWhatLiesBelowTheText) {
    Scene scene(parse_document(
        "<svg><text transform='translate(1,0)'><tspan transform='translate(2,0)'>a</tspan>"
        "</text><rect/></svg>"));
    // 1 root, 2 svg, 3 text, 4 tspan, 5 "a", 6 rect
    WorldMatrixCache cache;
    Node& root = scene.document.root;
    (void)cache.world_of(&scene, root, 4);
    (void)cache.world_of(&scene, root, 6);
    const std::uint64_t start = scene.revision;
    Transaction tx = scene.begin("Type");
    tx.set_attr(4, "transform", std::string("translate(9,0)"));
    scene.commit(tx);
    ASSERT_TRUE(cache.adopt_text_delta(scene, start, {3}));
    const std::uint64_t hits = cache.hits;
    EXPECT_EQ(cache.world_of(&scene, root, 3).e, 1);
    EXPECT_EQ(cache.world_of(&scene, root, 6), Mat3{});
    EXPECT_EQ(cache.hits, hits + 2);
    EXPECT_EQ(cache.world_of(&scene, root, 4).e, 10);  // recomputed
    EXPECT_EQ(cache.hits, hits + 2);
    for (const auto& [id, m] : cache.current.matrices)
        EXPECT_EQ(m, node_world_matrix(root, id)) << id;  // carried over equals fresh

    // Rotated meanwhile: the previous generation is merged back.
    const std::uint64_t start2 = scene.revision;
    Transaction tx2 = scene.begin("Type");
    tx2.set_attr(4, "transform", std::string("translate(3,0)"));
    scene.commit(tx2);
    EXPECT_EQ(cache.world_of(&scene, root, 4).e, 4);
    ASSERT_TRUE(cache.adopt_text_delta(scene, start2, {3}));
    const std::uint64_t hits2 = cache.hits;
    EXPECT_EQ(cache.world_of(&scene, root, 6), Mat3{});
    EXPECT_EQ(cache.hits, hits2 + 1);
    // Two revisions behind: emptied.
    Transaction tx3 = scene.begin("Type");
    tx3.set_attr(6, "x", std::string("1"));
    scene.commit(tx3);
    EXPECT_FALSE(cache.adopt_text_delta(scene, start, {3}));
    EXPECT_EQ(cache.adoption_resets, 1u);
    Scene other(parse_document("<svg/>"));
    EXPECT_FALSE(cache.adopt_text_delta(other, 0, {}));
}

TEST(WorldMatrixCache, DeepNodesFallBackToTheWalk) {
    std::string text = "<svg>";
    for (int i = 0; i < 5000; ++i) text += "<g transform='translate(1,0)'>";
    Scene scene(parse_document(text));
    WorldMatrixCache cache;
    const std::uint64_t deepest = scene.next_id - 1;
    EXPECT_EQ(cache.world_of(&scene, scene.document.root, deepest).e, 5000);
    EXPECT_EQ(cache.full_walks, 1u);
    std::vector<const Node*> path;
    EXPECT_TRUE(find_path(scene.document.root, deepest, path));
    EXPECT_EQ(path.size(), 5002u);
    path.clear();
    EXPECT_TRUE(path_to(cache, &scene, scene.document.root, deepest, path));
    EXPECT_EQ(path.size(), 5002u);
    EXPECT_EQ(find_node_fast(&scene, scene.document.root, deepest)->nid, deepest);
}

}  // namespace
}  // namespace svgscene
