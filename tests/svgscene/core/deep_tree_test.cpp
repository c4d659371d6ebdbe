// Hostile nesting depth: every walk over the tree must survive 10^5 nested tags.
#include <gtest/gtest.h>

#include "svgscene/core/node.h"
#include "svgscene/core/scene.h"
#include "svgscene/core/xml_reader.h"

namespace svgscene {
namespace {

constexpr int kDepth = 100000;

std::string deep_text() {
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<g>";
    text += "<rect/>";
    for (int i = 0; i < kDepth; ++i) text += "</g>";
    return text;
}

TEST(DeepTree, ParseWriteCopyWalkAndDestroyWithoutRecursion) {
    const std::string text = deep_text();
    Document doc = parse_document(text);
    EXPECT_EQ(doc.elements, static_cast<std::uint32_t>(kDepth + 1));
    EXPECT_EQ(doc.root.to_xml(), text);

    const std::uint64_t leaf = kDepth + 2;  // root 1, groups 2.., then the rect
    Node copy = doc.root;
    EXPECT_EQ(copy.to_xml(), text);
    ASSERT_NE(copy.find_descendant(leaf), nullptr);
    EXPECT_EQ(copy.find_descendant(leaf)->name, "rect");
    Node* parent = nullptr;
    std::size_t index = 9;
    ASSERT_TRUE(copy.locate(leaf, parent, index));
    EXPECT_EQ(parent->nid, leaf - 1);
    EXPECT_EQ(index, 0u);
    int elements = 0;
    copy.for_each_element([&](const Node&) { ++elements; });
    EXPECT_EQ(elements, kDepth + 1);
}

TEST(DeepTree, SceneIndexesAndEditsWithoutRecursion) {
    const std::string text = deep_text();
    Scene scene(parse_document(text));
    const std::uint64_t leaf = kDepth + 2;
    ASSERT_NE(scene.find_node(leaf), nullptr);
    Node* parent = nullptr;
    std::size_t index = 0;
    ASSERT_TRUE(scene.locate(leaf, parent, index));

    Transaction tx = scene.begin("Deep");
    tx.remove(2);  // the outermost group, with everything below it
    tx.set_selection({});
    scene.commit(tx);
    EXPECT_EQ(scene.document.root.to_xml(), "");
    scene.replay(*scene.history.entries.back(), Direction::undo);
    EXPECT_EQ(scene.document.root.to_xml(), text);
    EXPECT_NE(scene.find_node(leaf), nullptr);

    // Moving the outermost group below its own deepest descendant is refused.
    Transaction cycle = scene.begin("Cycle");
    cycle.reorder(2, leaf - 1, 0);
    EXPECT_TRUE(cycle.change_set.changes.empty());
    scene.rollback(cycle);
    EXPECT_EQ(scene.document.root.to_xml(), text);
}

}  // namespace
}  // namespace svgscene
