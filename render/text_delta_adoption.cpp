// Adopting typed-in text changes so that the next pass re-lays out only those elements.
#include <string>

#include "render/render_context.h"
#include "render/scene_renderer.h"
#include "render/text_drawing.h"
#include "render/values.h"
#include "svgscene/geometry/element_outline.h"

namespace svgscene {
namespace {

bool is_child_of(const Node& parent, const Node* child) {
    for (const Node& c : parent.children) {
        if (&c == child) return true;
    }
    return false;
}

bool is_passable_container(const Node& node) {
    if (node.element_kind == ElementKind::svg || node.element_kind == ElementKind::g) return true;
    if (node.element_kind != ElementKind::other) return false;
    const std::string name = lower_ascii(std::string(local_name(node.name)));
    return name == "a" || name == "switch";
}

}  // namespace

bool SceneRenderer::adopt_text_delta(const std::vector<std::vector<const Node*>>& chains) {
    text_deltas.clear();
    text_delta_count = -1;
    if (!prepared || !prepared->valid || !document) return false;
    for (const auto& chain : chains) {
        if (chain.size() < 2 || chain.front() != &document->root) return false;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const Node* n = chain[i];
            if (!n || !n->is_element() || !is_child_of(*chain[i - 1], n)) return false;
            if (i + 1 < chain.size() && !is_passable_container(*n)) return false;
        }
        const Node& text = *chain.back();
        if (text.nid == 0 || !is_text_element(text)) return false;
        auto id = prepared->text_ids.find(text.nid);
        if (id == prepared->text_ids.end() || id->second != text.attr("id")) return false;
        if (prepared->texts_with_dependents.count(text.nid) || subtree_has_image_or_id(text)) {
            return false;
        }
    }
    for (const auto& chain : chains) {
        for (std::size_t i = 1; i + 1 < chain.size(); ++i) prepared->cull_bounds.erase(chain[i]->nid);
        std::vector<const Node*> work{chain.back()};
        while (!work.empty()) {
            const Node* n = work.back();
            work.pop_back();
            if (n->nid != 0) {
                prepared->cull_bounds.erase(n->nid);
                if (bounds_cache) bounds_cache->erase(n->nid);
                if (path_cache) path_cache->erase(n->nid);
            }
            for (const Node& c : n->children) {
                if (c.is_element()) work.push_back(&c);
            }
        }
        text_deltas[chain.back()] = chain;
    }
    text_delta_count = static_cast<std::int32_t>(chains.size());
    return true;
}

}  // namespace svgscene
