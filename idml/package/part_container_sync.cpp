// Incremental copy of touched nodes from a part's live scene into its stored tree, the deep
// tree comparison and the package's per-part sync with its diagnostic oracle.
#include "idml/package/part_container_sync.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "idml/package/package_scene.h"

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
           a.quote == b.quote && a.value == b.value && a.raw == b.raw &&
           a.as_fields == b.as_fields;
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

// Where a node sits in the live scene: the child positions leading to it from the document root
// (outermost first) and the ids of its proper ancestors, the root included.
struct LivePlace {
    std::vector<std::size_t> positions;
    std::vector<std::uint64_t> ancestors;
};

// False when the live indexes cannot place the node. The position comes from the node's address
// within its parent's child array, so a parent with thousands of children costs no scan.
bool place_of(svgscene::Scene& live, std::uint64_t id, LivePlace& out) {
    svgscene::Node* root = &live.document.root;
    out.positions.clear();
    out.ancestors.clear();
    for (std::uint64_t current = id;;) {
        const svgscene::Node* node = live.find_node(current);
        auto up = live.parent_index.find(current);
        if (!node || up == live.parent_index.end()) return false;
        svgscene::Node* parent = up->second != 0 ? live.find_node(up->second) : root;
        if (!parent || parent->children.empty()) return false;
        const svgscene::Node* first = parent->children.data();
        const std::less<const svgscene::Node*> before;
        if (before(node, first) || !before(node, first + parent->children.size())) return false;
        const auto index = static_cast<std::size_t>(node - first);
        if (first[index].nid != current) return false;
        out.positions.push_back(index);
        out.ancestors.push_back(parent->nid);
        if (parent == root) break;
        current = parent->nid;
    }
    std::reverse(out.positions.begin(), out.positions.end());
    std::reverse(out.ancestors.begin(), out.ancestors.end());
    return true;
}

bool any_in(const std::vector<std::uint64_t>& ids, const std::unordered_set<std::uint64_t>& set) {
    for (std::uint64_t id : ids)
        if (set.count(id)) return true;
    return false;
}

// The container node at the live node's place, when the container has the same ids on the way
// down; null otherwise. The ancestors of every copied node kept their child lists, so the
// positions hold in the container too.
svgscene::Node* follow(svgscene::Node& container_root, const LivePlace& place, std::uint64_t id) {
    svgscene::Node* node = &container_root;
    for (std::size_t level = 0; level < place.positions.size(); ++level) {
        if (node->nid != place.ancestors[level]) return nullptr;
        const std::size_t at = place.positions[level];
        if (at >= node->children.size()) return nullptr;
        node = &node->children[at];
    }
    return node->nid == id ? node : nullptr;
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

    // Lists A (subtrees) and B (nodes alone), each with its place in the live scene.
    std::vector<std::pair<std::uint64_t, LivePlace>> subtrees, alone;
    auto live_node = [&](std::uint64_t id) -> const svgscene::Node* { return live.find_node(id); };
    LivePlace place;
    for (std::uint64_t id : structure_touched) {
        if (!live_node(id)) continue;
        if (id == live.document.root.nid && &live.document.root == live_node(id)) {
            subtrees.emplace_back(id, LivePlace{});
            continue;
        }
        if (!place_of(live, id, place)) return false;
        if (!any_in(place.ancestors, structure_touched)) subtrees.emplace_back(id, place);
    }
    for (std::uint64_t id : attr_touched) {
        if (!live_node(id) || structure_touched.count(id)) continue;
        if (!place_of(live, id, place)) return false;
        if (!any_in(place.ancestors, structure_touched)) alone.emplace_back(id, place);
    }
    if (subtrees.empty() && alone.empty()) return attr_touched.empty() && structure_touched.empty();

    // Locate every id in the container before copying anything: along its live place, else by
    // a search of the whole container.
    std::unordered_map<std::uint64_t, svgscene::Node*> found;
    std::unordered_set<std::uint64_t> wanted;
    for (auto* list : {&subtrees, &alone}) {
        for (const auto& [id, where] : *list) {
            if (svgscene::Node* n = follow(container_root, where, id)) found.emplace(id, n);
            else wanted.insert(id);
        }
    }
    if (!wanted.empty()) {
        std::size_t searched = 0;
        std::vector<svgscene::Node*> stack{&container_root};
        while (!stack.empty() && searched < wanted.size()) {
            svgscene::Node* n = stack.back();
            stack.pop_back();
            if (wanted.count(n->nid) && found.emplace(n->nid, n).second) ++searched;
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                stack.push_back(&*it);
        }
        if (searched < wanted.size()) return false;
    }

    for (const auto& entry : subtrees) {
        const svgscene::Node* src = live_node(entry.first);
        svgscene::Node* dst = found[entry.first];
        copy_own_content(*dst, *src);
        dst->children = src->children;
    }
    for (const auto& entry : alone) copy_own_content(*found[entry.first], *live_node(entry.first));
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
            // Another open transaction's pending edits legitimately sit in the live tree only.
            if (part_sync_oracle_on() && open_transactions_ == 0 &&
                !same_tree(container, live->document.root)) {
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
