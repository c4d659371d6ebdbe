#include "svgscene/index/layer_gate.h"

#include <utility>

#include "svgscene/geometry/element_outline.h"

namespace svgscene {

namespace {

const std::string& shared_empty() {
    static const std::string empty;  // function-local static: thread-safe one-time initialisation
    return empty;
}

}  // namespace

bool is_layer_group(const Node& node) {
    if (!node.is_element()) return false;
    if (node.attr("class") == "ovra-idml-layer") return true;
    return local_name(node.name) == "g" && node.title_child() != nullptr;
}

bool layer_is_locked(const Node& node) {
    return node.attr("data-ovra-locked") == "true" || node.attr("data-locked") == "true";
}

bool layer_is_hidden(const Node& node) {
    if (node.attr("display") == "none") return true;
    const std::string visibility = node.attr("visibility");
    return visibility == "hidden" || visibility == "collapse";
}

std::string layer_display_name(const Node& node) {
    std::string name = node.attr("data-ovra-layer-name");
    if (!name.empty()) return name;
    if (const Node* title = node.title_child()) {
        name = title->child_text();
        if (!name.empty()) return name;
    }
    return node.attr("id");
}

LayerGate::LayerGate(const Node& root) {
    const Node* svg = root.first_svg_child();
    const Node& container = svg ? *svg : root;
    for (const Node& layer : container.children) {
        if (!is_layer_group(layer)) continue;
        const bool locked = layer_is_locked(layer);
        if (!locked && !layer_is_hidden(layer)) continue;
        // Quotation marks U+201C and U+201D.
        messages.push_back("layer \xE2\x80\x9C" + layer_display_name(layer) + "\xE2\x80\x9D is " +
                           (locked ? "locked" : "hidden"));
        const std::size_t index = messages.size() - 1;
        layer.for_each_element([&](const Node& n) { by_node[n.nid] = index; });
    }
}

const std::string& LayerGate::refusal_for(std::uint64_t nid) const {
    auto it = by_node.find(nid);
    if (it == by_node.end() || it->second >= messages.size()) return shared_empty();
    return messages[it->second];
}

std::vector<const Node*> layer_group_page_items(const Node& layer) {
    std::vector<const Node*> items;
    // Effect groups nest; an explicit stack of (group, next child) keeps document order without
    // recursion.
    std::vector<std::pair<const Node*, std::size_t>> stack{{&layer, 0}};
    while (!stack.empty()) {
        auto& [group, next] = stack.back();
        if (next >= group->children.size()) {
            stack.pop_back();
            continue;
        }
        const Node& child = group->children[next++];
        if (!child.is_element()) continue;
        if (is_effect_group(child)) {
            stack.emplace_back(&child, 0);
            continue;
        }
        if (is_detached_effect(child)) continue;
        items.push_back(&child);
    }
    return items;
}

std::vector<LayerInfo> list_layers(const Node& root) {
    std::vector<LayerInfo> out;
    const Node* svg = root.first_svg_child();
    if (!svg) return out;
    for (const Node& child : svg->children) {
        if (!child.is_element() || local_name(child.name) != "g") continue;
        const Node* title = child.title_child();
        if (!title) continue;
        LayerInfo info;
        info.nid = child.nid;
        info.name = title->child_text();
        info.visible = child.attr("display") != "none";
        info.locked = layer_is_locked(child);
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace svgscene
