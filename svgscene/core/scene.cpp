#include "svgscene/core/scene.h"

#include <algorithm>
#include <utility>

#include "svgscene/core/frame_sync_cache.h"

namespace svgscene {

SceneBinding*& current_binding() {
    thread_local SceneBinding* binding = nullptr;
    return binding;
}

Node* resolve_node(Node& root, std::uint64_t id) {
    if (SceneBinding* b = current_binding()) return b->resolve(b->context, id);
    return root.find_descendant(id);
}

namespace {

// Pre-order walk handing each node with its parent's id to `fn`; no recursion.
template <class Fn>
void walk_with_parent(Node& start, std::uint64_t start_parent, Fn&& fn) {
    std::vector<std::pair<Node*, std::uint64_t>> stack{{&start, start_parent}};
    while (!stack.empty()) {
        auto [node, parent_id] = stack.back();
        stack.pop_back();
        fn(*node, parent_id);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            stack.emplace_back(&*it, node->nid);
        }
    }
}

}  // namespace

Scene::Scene(Document doc) : document(std::move(doc)) {
    std::uint64_t largest = 0;
    walk_with_parent(document.root, 0, [&](Node& n, std::uint64_t) {
        largest = std::max(largest, n.nid);
    });
    next_id = largest + 1;
}

Scene::~Scene() = default;

Node* Scene::find_indexed(std::uint64_t id) {
    if (id == 0) return nullptr;
    if (!index_valid) rebuild_indexes();
    auto it = id_index.find(id);
    return it == id_index.end() ? nullptr : it->second;
}

void Scene::rebuild_indexes() {
    id_index.clear();
    parent_index.clear();
    // One walk does both passes' work in the same pre-order: the first node keeps a repeated id
    // in the id index, the last parent seen wins in the parent index.
    walk_with_parent(document.root, 0, [&](Node& n, std::uint64_t parent_id) {
        if (n.nid == 0) return;
        id_index.emplace(n.nid, &n);
        if (&n != &document.root) parent_index[n.nid] = parent_id;
    });
    index_valid = true;
}

bool Scene::locate(std::uint64_t id, Node*& parent, std::size_t& index) {
    if (!index_valid || id == 0) return false;
    auto it = parent_index.find(id);
    if (it == parent_index.end()) return false;
    Node* p = it->second != 0 ? find_indexed(it->second) : &document.root;
    if (!p) return false;
    for (std::size_t i = 0; i < p->children.size(); ++i) {
        if (p->children[i].nid == id) {
            parent = p;
            index = i;
            return true;
        }
    }
    return false;
}

void Scene::notify_observers(const ChangeSet& change_set, Direction direction) {
    if (observers.empty()) return;
    std::set<std::uint64_t> touched;
    change_set.collect_touched(touched);
    // Walk a copy: an observer may register or remove observers while it is told, and one that
    // was removed meanwhile is not called any more.
    std::vector<UndoObserver*> listeners = observers;
    for (UndoObserver* observer : listeners) {
        if (std::find(observers.begin(), observers.end(), observer) == observers.end()) continue;
        observer->on_applied(change_set, direction, touched);
    }
}

void Scene::remove_observer(UndoObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void Scene::set_selection(std::vector<std::uint64_t> ids) { selection = std::move(ids); }

Node* Scene::bound_resolve(void* context, std::uint64_t id) {
    return static_cast<Scene*>(context)->find_indexed(id);
}

void Scene::bound_children_shifted(void* context, Node& parent, std::size_t first) {
    Scene& scene = *static_cast<Scene*>(context);
    if (!scene.index_valid) return;
    for (std::size_t i = first; i < parent.children.size(); ++i) {
        Node& child = parent.children[i];
        if (child.nid == 0) continue;
        scene.id_index[child.nid] = &child;
        scene.parent_index[child.nid] = parent.nid;
    }
}

void Scene::bound_subtree_added(void* context, Node& node, std::uint64_t parent_id) {
    Scene& scene = *static_cast<Scene*>(context);
    if (!scene.index_valid) return;
    walk_with_parent(node, parent_id, [&](Node& n, std::uint64_t p) {
        if (n.nid == 0) return;
        scene.id_index[n.nid] = &n;
        scene.parent_index[n.nid] = p;
    });
}

void Scene::bound_subtree_removing(void* context, Node& node) {
    Scene& scene = *static_cast<Scene*>(context);
    if (!scene.index_valid) return;
    walk_with_parent(node, 0, [&](Node& n, std::uint64_t) {
        if (n.nid == 0) return;
        scene.id_index.erase(n.nid);
        scene.parent_index.erase(n.nid);
    });
}

BindingScope::BindingScope(Scene& scene) : saved_(current_binding()) {
    binding_.context = &scene;
    binding_.resolve = &Scene::bound_resolve;
    binding_.children_shifted = &Scene::bound_children_shifted;
    binding_.subtree_added = &Scene::bound_subtree_added;
    binding_.subtree_removing = &Scene::bound_subtree_removing;
    current_binding() = &binding_;
}

BindingScope::~BindingScope() { current_binding() = saved_; }

}  // namespace svgscene
