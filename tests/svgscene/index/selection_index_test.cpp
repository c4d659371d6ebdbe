// The selection index: idle-slice builds, coverage, and re-indexing texts after typing.
#include "svgscene/index/selection_index.h"

#include <gtest/gtest.h>

#include "svgscene/core/scene.h"
#include "svgscene/index/selection_index_caches.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/core/xml_reader.h"
#include "tests/svgscene/index/hit_fixture.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::id_of;

// Two indexes hold the same contents.
void expect_same(const SelectionIndex& a, const SelectionIndex& b) {
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (const auto& [id, e] : a.entries) {
        auto it = b.entries.find(id);
        ASSERT_NE(it, b.entries.end()) << id;
        EXPECT_EQ(e.world, it->second.world) << id;
        EXPECT_EQ(e.colour_owner, it->second.colour_owner) << id;
    }
    EXPECT_EQ(a.ids_by_nid_text, b.ids_by_nid_text);
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.text_boxes.size(), b.text_boxes.size());
    for (std::size_t i = 0; i < a.text_boxes.size() && i < b.text_boxes.size(); ++i)
        EXPECT_EQ(a.text_boxes[i], b.text_boxes[i]);
    EXPECT_EQ(a.empty_graphic_frames, b.empty_graphic_frames);
    EXPECT_EQ(a.filled_graphic_frames, b.filled_graphic_frames);
    EXPECT_EQ(a.selectable_shapes, b.selectable_shapes);
    ASSERT_EQ(a.text_subtrees.size(), b.text_subtrees.size());
    for (const auto& [id, rec] : a.text_subtrees) {
        std::vector<std::uint64_t> x = rec.ids, y = b.text_subtrees.at(id).ids;
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        EXPECT_EQ(x, y) << id;
    }
}

TEST(SelectionIndex, ContentsOfTheFixture) {
    Scene scene(parse_document(test::kProxySvg));
    SelectionIndex index;
    ViewSceneCaches caches;
    caches.rebuild_selection_index(index, scene, 1);
    const Node& root = scene.document.root;
    std::size_t nodes = 0;
    std::vector<const Node*> stack{&root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ++nodes;
        for (const Node& c : n->children) stack.push_back(&c);
        if (n->is_element()) {
            EXPECT_EQ(index.entries.at(n->nid).world, node_world_matrix(root, n->nid));
        }
    }
    EXPECT_EQ(index.entries.size(), nodes);
    EXPECT_EQ(index.texts, std::vector<std::uint64_t>{id_of(root, "t1")});
    EXPECT_EQ(index.ids_by_nid_text.at("n2"), id_of(root, "ts1"));
    EXPECT_EQ(index.empty_graphic_frames, std::vector<std::uint64_t>{id_of(root, "tf")});
    EXPECT_EQ(index.entries.at(id_of(root, "r1")).colour_owner, id_of(root, "L1"));
    EXPECT_EQ(index.entries.at(id_of(root, "e1")).colour_owner, id_of(root, "L3"));
    // Shapes inside defs and the symbol are not selectable by themselves.
    const auto& shapes = index.selectable_shapes;
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), id_of(root, "proto")), 0);
    EXPECT_EQ(std::count(shapes.begin(), shapes.end(), id_of(root, "r1")), 1);
    ASSERT_EQ(index.text_boxes.size(), 1u);
    EXPECT_EQ(index.text_boxes[0], (Rect{396, 36, 484, 124}));  // data-ovra-area 80,80 at 400,40
    EXPECT_EQ(index.text_subtrees.at(id_of(root, "t1")).ids.size(), 3u);  // text, tspan, text
}

TEST(SelectionIndex, IdleSlicesResumeAndRestartOnARevisionChange) {
    Scene scene(parse_document(test::kProxySvg));
    SelectionIndex index, reference;
    ViewSceneCaches caches, fresh;
    fresh.rebuild_selection_index(reference, scene, 1);
    // A budget already spent after the first step call: one small slice per call.
    int calls = 0;
    while (!caches.build_selection_index_slice(index, scene, 1, 0.0, 8)) ++calls;
    EXPECT_GT(calls, 5);
    EXPECT_EQ(caches.current_selection_index(index, {&scene, 1, true}), &index);
    EXPECT_EQ(caches.current_selection_index(index, {&scene, 2, true}), nullptr);
    EXPECT_EQ(caches.current_selection_index(index, {&scene, 1, false}), nullptr);
    expect_same(index, reference);

    EXPECT_FALSE(caches.build_selection_index_slice(index, scene, 2, 0.0, 8));
    SelectionIndexBuild* first = caches.builder.get();
    ASSERT_NE(first, nullptr);
    const std::size_t partial = first->index.entries.size();
    Transaction tx = scene.begin("Edit");
    tx.set_attr(id_of(scene.document.root, "r1"), "x", std::string("5"));
    scene.commit(tx);
    EXPECT_FALSE(caches.build_selection_index_slice(index, scene, 2, 0.0, 8));
    EXPECT_LE(caches.builder->index.entries.size(), partial);  // started again
    while (!caches.build_selection_index_slice(index, scene, 2, 1.0, 1024)) {
    }
    EXPECT_EQ(caches.index_builds, 2u);
}

TEST(SelectionIndex, CoversIgnoresDeletedNodes) {
    Scene scene(parse_document("<svg><rect/><rect/></svg>"));
    SelectionIndex index;
    ViewSceneCaches caches;
    caches.rebuild_selection_index(index, scene, 1);
    Transaction tx = scene.begin("Edit");
    tx.remove(3);
    const std::uint64_t added = tx.insert(2, 0, test::element_from("<rect/>"));
    scene.commit(tx);
    EXPECT_TRUE(index.covers(scene, {3, 4}));
    EXPECT_FALSE(index.covers(scene, {4, added}));
}

TEST(SelectionIndex, RefreshTextReindexesOnlyThatText) {
    Scene scene(parse_document(
        "<svg><g data-ovra-color='#f00'><text data-ovra-nid='t'><tspan data-ovra-nid='a'>x</tspan>"
        "<tspan data-ovra-nid='b'>y</tspan></text></g><rect data-ovra-nid='c'/></svg>"));
    // 1 root, 2 svg, 3 g, 4 text, 5 tspan a, 6 x, 7 tspan b, 8 y, 9 rect c
    SelectionIndex index;
    ViewSceneCaches caches;
    caches.rebuild_selection_index(index, scene, 1);
    Transaction tx = scene.begin("Type");
    tx.remove(5);
    const std::uint64_t added =
        tx.insert(4, 1, test::element_from("<tspan data-ovra-nid='c' transform='translate(3,0)'>z</tspan>"));
    scene.commit(tx);
    ASSERT_TRUE(index.refresh_text(*scene.find_node(4)));
    EXPECT_FALSE(index.entries.count(5));
    ASSERT_TRUE(index.entries.count(added));
    EXPECT_EQ(index.entries.at(added).colour_owner, 3u);
    EXPECT_EQ(index.entries.at(added).world.e, 3);
    EXPECT_FALSE(index.ids_by_nid_text.count("a"));
    EXPECT_EQ(index.ids_by_nid_text.at("c"), 9u);  // already mapped elsewhere
    EXPECT_FALSE(index.refresh_text(*scene.find_node(9)));  // not a text
}

TEST(SelectionIndex, CarriedOverCachesEqualFreshlyBuiltOnes) {
    Scene scene(parse_document(test::kProxySvg));
    SelectionIndex index;
    ViewSceneCaches caches;
    caches.rebuild_selection_index(index, scene, 1);
    caches.frame_edges.refresh({&scene, 1, true});
    caches.empty_frames.refresh(scene, 1);
    (void)caches.guides_layer.find(scene, {&scene, 1, true}, nullptr, nullptr);
    const Node& root = scene.document.root;
    const std::uint64_t t1 = id_of(root, "t1");
    Transaction tx = scene.begin("Type");
    tx.insert(t1, 2, test::element_from("<tspan data-ovra-nid='n3' transform='scale(2)'>more</tspan>"));
    tx.set_attr(t1, "font-size", std::string("14"));
    scene.commit(tx);
    caches.advance_after_text_delta(index, scene, {t1}, 2);
    EXPECT_EQ(caches.index_generation, 2u);
    EXPECT_EQ(caches.frame_edges.generation, 2u);
    EXPECT_EQ(caches.empty_frames.generation, 2u);
    EXPECT_EQ(caches.guides_layer.generation, 2u);
    SelectionIndex fresh;
    ViewSceneCaches other;
    other.rebuild_selection_index(fresh, scene, 2);
    expect_same(index, fresh);
    EXPECT_FALSE(caches.frame_edges.refresh({&scene, 2, true}));
    FrameEdgeIndex fresh_edges;
    fresh_edges.refresh({&scene, 2, true});
    ASSERT_EQ(caches.frame_edges.entries.size(), fresh_edges.entries.size());
    EXPECT_EQ(caches.frame_edges.entries[0].world, fresh_edges.entries[0].world);
    // A generation that skips one is not carried.
    caches.advance_after_text_delta(index, scene, {t1}, 4);
    EXPECT_EQ(caches.index_generation, 2u);
    // A changed id that is not a text stops the index from advancing.
    caches.advance_after_text_delta(index, scene, {id_of(root, "r1")}, 3);
    EXPECT_EQ(caches.index_generation, 2u);
    EXPECT_EQ(caches.frame_edges.generation, 3u);
}

}  // namespace
}  // namespace svgscene
