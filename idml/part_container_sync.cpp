// Incremental copy of touched nodes from a part's live scene into its stored tree, the deep
// tree comparison and the package's per-part sync with its diagnostic oracle.
#include "idml/part_container_sync.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "idml/package_scene.h"

namespace idml {

namespace {

// Everything of a node but its children.
void copy_own_content(svgscene::Node& dst, const svgscene::Node& src) {
    dst.kind = src.kind;
    dst.raw = src.raw;
    dst.element_kind = src.element_kind;
    dst.name = src.name;
    dst.raw_start_tag = src.raw_start_tag;
    dst.raw_end_tag = src.raw_end_tag;
    dst.self_closing = src.self_closing;
    dst.attrs = src.attrs;
    dst.tail = src.tail;
    dst.nid = src.nid;
}

bool same_attr(const svgscene::Attribute& a, const svgscene::Attribute& b) {
    return a.lead == b.lead && a.name == b.name && a.has_value == b.has_value &&
           a.quote == b.quote && a.value == b.value && a.raw == b.raw;
}

bool same_own_content(const svgscene::Node& a, const svgscene::Node& b) {
    if (a.kind != b.kind || a.nid != b.nid || a.raw != b.raw || a.name != b.name ||
        a.element_kind != b.element_kind || a.raw_start_tag != b.raw_start_tag ||
        a.raw_end_tag != b.raw_end_tag || a.self_closing != b.self_closing || a.tail != b.tail ||
        a.attrs.size() != b.attrs.size() || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.attrs.size(); ++i)
        if (!same_attr(a.attrs[i], b.attrs[i])) return false;
    return true;
}

// True when some proper ancestor of `id` in the live scene, the root included, is in `set`.
bool ancestor_in(svgscene::Scene& live, std::uint64_t id,
                 const std::unordered_set<std::uint64_t>& set) {
    const svgscene::Node* root = &live.document.root;
    std::uint64_t current = id;
    for (;;) {
        svgscene::Node* parent = nullptr;
        std::size_t index = 0;
        if (!live.locate(current, parent, index)) return false;
        if (set.count(parent->nid)) return true;
        if (parent == root) return false;
        current = parent->nid;
    }
}

}  // namespace

bool same_tree(const svgscene::Node& a, const svgscene::Node& b) {
    std::vector<std::pair<const svgscene::Node*, const svgscene::Node*>> stack{{&a, &b}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (!same_own_content(*x, *y)) return false;
        for (std::size_t i = 0; i < x->children.size(); ++i)
            stack.emplace_back(&x->children[i], &y->children[i]);
    }
    return true;
}

bool sync_containers(svgscene::Node& container_root, svgscene::Scene& live,
                     const svgscene::ChangeSet& changes) {
    std::unordered_set<std::uint64_t> attr_touched, structure_touched;
    bool usable = true;
    const bool described = changes.for_each_delta([&](const svgscene::ChangeDelta& d) {
        switch (d.kind) {
            case 0:
            case 1: attr_touched.insert(d.node); break;
            case 2: structure_touched.insert(d.new_parent); break;
            case 3: structure_touched.insert(d.old_parent); break;
            case 4:
                structure_touched.insert(d.old_parent);
                structure_touched.insert(d.new_parent);
                break;
            default: usable = false;
        }
    });
    if (!described || !usable) return false;

    // Lists A (subtrees) and B (nodes alone), in a stable order.
    std::vector<std::uint64_t> subtrees, alone;
    auto live_node = [&](std::uint64_t id) -> const svgscene::Node* { return live.find_node(id); };
    for (std::uint64_t id : structure_touched)
        if (live_node(id) && !ancestor_in(live, id, structure_touched)) subtrees.push_back(id);
    for (std::uint64_t id : attr_touched)
        if (live_node(id) && !structure_touched.count(id) &&
            !ancestor_in(live, id, structure_touched))
            alone.push_back(id);
    if (subtrees.empty() && alone.empty()) return attr_touched.empty() && structure_touched.empty();

    // Locate every id in the container before copying anything.
    std::unordered_map<std::uint64_t, svgscene::Node*> found;
    std::unordered_set<std::uint64_t> wanted(subtrees.begin(), subtrees.end());
    wanted.insert(alone.begin(), alone.end());
    std::vector<svgscene::Node*> stack{&container_root};
    while (!stack.empty() && found.size() < wanted.size()) {
        svgscene::Node* n = stack.back();
        stack.pop_back();
        if (wanted.count(n->nid)) found.emplace(n->nid, n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    if (found.size() < wanted.size()) return false;

    for (std::uint64_t id : subtrees) {
        const svgscene::Node* src = live_node(id);
        svgscene::Node* dst = found[id];
        copy_own_content(*dst, *src);
        dst->children = src->children;
    }
    for (std::uint64_t id : alone) copy_own_content(*found[id], *live_node(id));
    return true;
}

bool part_sync_oracle_on() {
    static const bool on = [] {
        const char* v = std::getenv("OVRA_PART_SYNC_ORACLE");
        return v && v[0] != '\0' && v[0] != '0';
    }();
    return on;
}

void PackageScene::sync_part_container(int index, const svgscene::ChangeSet* changes) {
    PackagePart* p = part(index);
    if (!p) return;
    p->changed = true;
    if (svgscene::Scene* live = scene(index)) {
        svgscene::Node& container = p->document.root;
        if (changes && sync_containers(container, *live, *changes)) {
            if (part_sync_oracle_on() && !same_tree(container, live->document.root)) {
                std::fprintf(stderr,
                             "OVRA_PART_SYNC_ORACLE: part %d: the container sync differs from "
                             "the working tree \xe2\x80\x94 repaired by a whole copy\n",
                             index);
                p->document = live->document;
            }
        } else {
            p->document = live->document;
        }
    }
    mark_touched(index, true);
}

}  // namespace idml
