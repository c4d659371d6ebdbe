#include "svgscene/geometry/element_id_allocator.h"

namespace svgscene {

IdAllocator::IdAllocator(const Node& root) : prefix("svg_") {
    for (const Node& child : root.children) {
        if (!child.is_element() || child.element_kind != ElementKind::svg) continue;
        const std::string nonce = child.attr("nonce");
        if (!nonce.empty()) prefix += nonce + "_";
        break;
    }
    root.for_each_element([this](const Node& n) {
        std::string id = n.attr("id");
        if (!id.empty()) used.insert(std::move(id));
    });
}

std::string IdAllocator::next() {
    while (true) {
        // The set holds at most as many ids as the document, so this ends; wrap-around of the
        // counter would need more than two billion ids in one document.
        ++counter;
        std::string candidate = prefix + std::to_string(counter);
        if (used.insert(candidate).second) return candidate;
    }
}

}  // namespace svgscene
