// xml:space along the path from the root to a node, walked without recursion.
#include "text/shaping/xml_space.h"

#include <utility>
#include <vector>

namespace svgscene {

bool xml_space_preserve(const Node& element, bool inherited) {
    const Attribute* a = element.find_attr("space");
    if (!a) return inherited;
    std::string_view v = a->value;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    if (v.size() != 8) return false;
    for (std::size_t i = 0; i < 8; ++i) {
        char c = v[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != "preserve"[i]) return false;
    }
    return true;
}

bool xml_space_at(const Node& root, std::uint64_t id) {
    // Depth first; each entry carries the flag its node inherits.
    std::vector<std::pair<const Node*, bool>> stack = {{&root, false}};
    while (!stack.empty()) {
        auto [node, inherited] = stack.back();
        stack.pop_back();
        const bool flag = node->is_element() ? xml_space_preserve(*node, inherited) : inherited;
        if (node->nid == id) return flag;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.emplace_back(&*it, flag);
    }
    return false;
}

}  // namespace svgscene
