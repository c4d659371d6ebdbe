// Layer gate: which nodes lie on locked or hidden layers, page items and the layer list.
#include "svgscene/index/layer_gate.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"

namespace svgscene {
namespace {

const Node* by_id(const Node& root, const std::string& id) {
    const Node* found = nullptr;
    root.for_each_element([&](const Node& n) {
        if (!found && n.attr("id") == id) found = &n;
    });
    return found;
}

TEST(LayerGate, ReasonsAndMembers) {
    const Document doc = parse_document(
        "<svg>"
        "<g id='a' class='ovra-idml-layer' data-ovra-layer-name='Text' data-ovra-locked='true' "
        "display='none'><rect id='r1'/>words</g>"
        "<g id='b' class='ovra-idml-layer' display='none'><title>Background</title>"
        "<g id='inner' class='ovra-idml-layer' data-ovra-locked='true'><rect id='r2'/></g></g>"
        "<g id='c' class='ovra-idml-layer' data-locked='true'/>"
        "<g class='ovra-idml-layer' data-locked='true'/>"
        "<g id='d' class='ovra-idml-layer x' data-locked='true'><rect id='r3'/></g>"
        "<g id='e' class='ovra-idml-layer' data-ovra-locked='True'><rect id='r4'/></g>"
        "</svg>");
    const LayerGate gate(doc.root);
    const Node& root = doc.root;
    EXPECT_EQ(gate.refusal_for(by_id(root, "r1")->nid), "layer \u201CText\u201D is locked");
    EXPECT_EQ(gate.refusal_for(by_id(root, "a")->nid), "layer \u201CText\u201D is locked");
    // The text node under the locked layer is not in the gate; its parent is.
    EXPECT_EQ(gate.refusal_for(by_id(root, "r1")->nid + 1), "");
    EXPECT_EQ(gate.refusal_for(by_id(root, "r2")->nid), "layer \u201CBackground\u201D is hidden");
    EXPECT_EQ(gate.refusal_for(by_id(root, "c")->nid), "layer \u201C" "c" "\u201D is locked");
    EXPECT_EQ(gate.messages.back(), "layer \u201C\u201D is locked");
    EXPECT_EQ(gate.refusal_for(by_id(root, "r3")->nid), "");  // class list is not a layer
    EXPECT_EQ(gate.refusal_for(by_id(root, "r4")->nid), "");  // "True" does not lock
    EXPECT_EQ(gate.refusal_for(999), "");
    EXPECT_EQ(gate.messages.size(), 4u);
}

TEST(LayerGate, PageItemsLookThroughEffectGroups) {
    const Document doc = parse_document(
        "<g><g data-ovra-effect-of='u1'><path id='shadow' data-ovra-effect-of='u1'/>"
        "<path id='frame' data-idml-self='u1' data-ovra-effect-of='u1'/></g>"
        "<rect id='plain'/>text<path id='art' data-ovra-effect-of='u2'/></g>");
    std::vector<std::string> ids;
    for (const Node* n : layer_group_page_items(doc.root.children[0])) ids.push_back(n->attr("id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"frame", "plain"}));
}

TEST(LayerGate, DeepEffectGroupsDoNotExhaustTheStack) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "<g data-ovra-effect-of='x'>";
    text += "<rect id='deep'/>";
    Document doc = parse_document(text);
    const auto items = layer_group_page_items(doc.root.children[0]);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->attr("id"), "deep");
}

TEST(LayerGate, LayerListShowsTitledGroupsOnly) {
    const Document doc = parse_document(
        "<svg><g display='none' data-locked='true'><title>One</title></g>"
        "<g class='ovra-idml-layer'/><g visibility='hidden'><title>Tw<!--x-->o</title></g>"
        "<g><g><title>deep</title></g></g></svg>");
    const auto layers = list_layers(doc.root);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, "One");
    EXPECT_FALSE(layers[0].visible);
    EXPECT_TRUE(layers[0].locked);
    EXPECT_EQ(layers[1].name, "Two");
    EXPECT_TRUE(layers[1].visible);
    EXPECT_TRUE(list_layers(parse_document("<g><title>x</title></g>").root).empty());
    EXPECT_EQ(layer_display_name(doc.root.children[0].children[0]), "One");
}

}  // namespace
}  // namespace svgscene
