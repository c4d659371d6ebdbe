#include "svgscene/index/world_matrix_cache.h"

#include <algorithm>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/core/scene.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {

namespace {

constexpr std::size_t kMaxChain = 4096;

}  // namespace

Mat3 WorldMatrixCache::world_of(Scene* sc, const Node& root, std::uint64_t id) {
    if (!sc || &root != &sc->document.root || id == 0) {
        ++full_walks;
        return node_world_matrix(root, id);
    }
    if (scene != sc) {
        current = {};
        previous = {};
        previous_valid = false;
        scene = sc;
        revision = sc->revision;
        ++generation_changes;
    } else if (revision != sc->revision) {
        previous = std::move(current);
        current = {};
        previous_revision = revision;
        previous_valid = true;
        revision = sc->revision;
        ++generation_changes;
    }
    if (auto it = current.matrices.find(id); it != current.matrices.end()) {
        ++hits;
        return it->second;
    }
    std::vector<Node*> chain;
    bool found = false;
    if (!ancestor_chain(*sc, id, chain, found)) {
        ++full_walks;
        return node_world_matrix(root, id);
    }
    ++chain_walks;
    if (!found || chain.empty()) return Mat3{};
    Mat3 m;
    std::size_t k = 0;
    for (std::size_t j = chain.size() - 1; j >= 1; --j) {
        auto it = current.matrices.find(chain[j - 1]->nid);
        if (it != current.matrices.end()) {
            m = it->second;
            k = j;
            break;
        }
    }
    std::vector<std::uint64_t> texts;
    for (std::size_t i = 0; i < k; ++i) {
        if (is_text_element(*chain[i])) texts.push_back(chain[i]->nid);
    }
    for (std::size_t i = k; i < chain.size(); ++i) {
        const Node& n = *chain[i];
        m = Mat3::concat(m, local_transform(n));
        current.matrices.emplace(n.nid, m);
        for (std::uint64_t t : texts) current.text_dependents[t].push_back(n.nid);
        if (is_text_element(n)) texts.push_back(n.nid);
    }
    return m;
}

void WorldMatrixCache::drop_text_dependents(Generation& generation,
                                            const std::vector<std::uint64_t>& text_ids) {
    for (std::uint64_t t : text_ids) {
        auto it = generation.text_dependents.find(t);
        if (it == generation.text_dependents.end()) continue;
        for (std::uint64_t id : it->second) generation.matrices.erase(id);
        generation.text_dependents.erase(it);
    }
}

bool WorldMatrixCache::adopt_text_delta(Scene& sc, std::uint64_t start_revision,
                                        const std::vector<std::uint64_t>& text_ids) {
    if (scene != &sc) return false;
    if (revision == start_revision) {
        drop_text_dependents(current, text_ids);
        revision = sc.revision;
        previous = {};
        ++adoptions;
    } else if (revision != sc.revision) {
        reset();
        ++adoption_resets;
        return false;
    } else {
        if (previous_valid && previous_revision == start_revision) {
            drop_text_dependents(previous, text_ids);
            for (auto& [id, m] : previous.matrices) current.matrices.emplace(id, m);
            for (auto& [t, ids] : previous.text_dependents) {
                auto& into = current.text_dependents[t];
                into.insert(into.end(), ids.begin(), ids.end());
            }
            ++adoptions;
        }
        previous = {};
    }
    previous_valid = false;
    return true;
}

void WorldMatrixCache::reset() {
    current = {};
    previous = {};
    scene = nullptr;
    revision = 0;
    previous_revision = 0;
    previous_valid = false;
}

bool ancestor_chain(Scene& scene, std::uint64_t id, std::vector<Node*>& out, bool& found) {
    out.clear();
    found = false;
    Node* node = scene.find_node(id);
    if (!node) return true;
    found = true;
    if (node == &scene.document.root) return true;
    while (true) {
        out.push_back(node);
        Node* parent = nullptr;
        std::size_t index = 0;
        if (node->nid == 0 || out.size() > kMaxChain || !scene.locate(node->nid, parent, index) ||
            !parent) {
            out.clear();
            return false;
        }
        if (parent == &scene.document.root) {
            std::reverse(out.begin(), out.end());
            return true;
        }
        node = parent;
    }
}

bool find_path(const Node& start, std::uint64_t id, std::vector<const Node*>& out) {
    // Iterative, so that hostile nesting cannot exhaust the call stack.
    const std::size_t base = out.size();
    out.push_back(&start);
    if (start.nid == id) return true;
    std::vector<std::size_t> next{0};
    while (!next.empty()) {
        const Node* top = out.back();
        std::size_t& i = next.back();
        while (i < top->children.size() && !top->children[i].is_element()) ++i;
        if (i >= top->children.size()) {
            out.pop_back();
            next.pop_back();
            continue;
        }
        const Node& child = top->children[i++];
        out.push_back(&child);
        if (child.nid == id) return true;
        next.push_back(0);
    }
    out.resize(base);
    return false;
}

bool path_to(WorldMatrixCache&, Scene* scene, const Node& root, std::uint64_t id,
             std::vector<const Node*>& out) {
    if (!scene || &root != &scene->document.root || id == 0) return find_path(root, id, out);
    std::vector<Node*> chain;
    bool found = false;
    if (!ancestor_chain(*scene, id, chain, found)) return find_path(root, id, out);
    if (!found) return false;
    for (const Node* n : chain) {
        if (!n->is_element()) return false;
    }
    out.push_back(&root);
    out.insert(out.end(), chain.begin(), chain.end());
    return true;
}

Node* find_node_fast(Scene* scene, Node& root, std::uint64_t id) {
    if (scene && &root == &scene->document.root && id != 0) return scene->find_node(id);
    return const_cast<Node*>(find_node_by_nid(root, id));
}

const Node* find_node_by_nid(const Node& root, std::uint64_t id) {
    return root.find_descendant(id);
}

}  // namespace svgscene
