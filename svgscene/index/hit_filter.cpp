#include "svgscene/index/hit_filter.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/scene.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {

bool node_is_hidden(const Node& element) {
    const Attribute* display = element.find_attr("display");
    if (display && display->value == "none") return true;
    const Attribute* visibility = element.find_attr("visibility");
    return visibility && (visibility->value == "hidden" || visibility->value == "collapse");
}

bool node_is_locked(const Node& element) {
    return element.attr("locked") == "1" || element.attr("data-ovra-locked") == "true" ||
           element.attr("data-locked") == "true";
}

bool node_is_hidden_or_locked(const Node& node) {
    return node.is_element() && (node_is_hidden(node) || node_is_locked(node));
}

bool node_is_non_rendering(const Node& element) {
    if (is_non_rendering_kind(element.element_kind)) return true;
    if (element.element_kind != ElementKind::other) return false;
    static constexpr std::array<std::string_view, 22> kNames = {
        "style",         "title",          "desc",          "metadata",       "rdf",
        "work",          "format",         "type",          "namedview",      "perspective",
        "guide",         "font-face",      "font-face-src", "font-face-uri",  "svgtestcase",
        "testdescription", "passcriteria", "operatorscript", "symbol",        "mask",
        "marker",        "script"};
    const std::string lower = lowercase_copy(std::string(local_name(element.name)));
    return std::find(kNames.begin(), kNames.end(), lower) != kNames.end();
}

void drop_locked_or_hidden_ids(const Node& root, std::vector<std::uint64_t>& ids) {
    if (ids.empty()) return;
    struct Entry {
        bool flag = false;
        bool seen = false;
    };
    std::unordered_map<std::uint64_t, Entry> table;
    for (std::uint64_t id : ids) table.emplace(id, Entry{});
    std::size_t remaining = table.size();
    std::vector<std::pair<const Node*, bool>> stack{{&root, false}};
    while (!stack.empty() && remaining > 0) {
        auto [node, flag] = stack.back();
        stack.pop_back();
        if (node->is_element()) {
            flag = flag || node_is_hidden_or_locked(*node);
            auto it = table.find(node->nid);
            // A repeated node id: the first one met in pre-order decides.
            if (it != table.end() && !it->second.seen) {
                it->second = {flag, true};
                --remaining;
            }
        }
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.emplace_back(&*it, flag);
    }
    std::erase_if(ids, [&](std::uint64_t id) { return table[id].flag; });
}

bool Scene::is_unlocked_and_visible(std::uint64_t id) {
    if (id == 0) return true;
    Node* node = find_node(id);
    if (!node) return true;
    for (int steps = 0; steps < 100000; ++steps) {
        if (node_is_hidden_or_locked(*node)) return false;
        if (node == &document.root) return true;
        Node* parent = nullptr;
        std::size_t index = 0;
        if (!locate(node->nid, parent, index) || !parent) break;
        node = parent;
    }
    std::vector<std::uint64_t> one{id};
    drop_locked_or_hidden_ids(document.root, one);
    return !one.empty();
}

}  // namespace svgscene
