#include "svgscene/core/transaction.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "foundation/ns_log.h"
#include "svgscene/core/change_records.h"
#include "svgscene/core/frame_sync_cache.h"
#include "svgscene/core/scene.h"

namespace svgscene {

Transaction Scene::begin(std::string label, std::uint8_t mode) {
    in_transaction = true;
    Transaction tx;
    tx.scene = this;
    tx.mode = mode;
    tx.open = true;
    tx.change_set.serial = ++changeset_serial;
    tx.change_set.label = std::move(label);
    tx.change_set.before = selection;
    tx.change_set.after = selection;
    tx.begin_selection = selection;
    return tx;
}

void Scene::close(Transaction& tx) {
    tx.open = false;
    in_transaction = false;
}

void Scene::commit(Transaction& tx) {
    if (!tx.change_set.changes.empty()) {
        net_area_frame_pairs(tx);
        if (!tx.change_set.changes.empty()) net_text_wraps(tx);
    }
    close(tx);
    if (tx.change_set.changes.empty()) return;
    // The local reference keeps the entry alive through the notification, whatever an observer
    // does to the history meanwhile.
    auto entry = std::make_shared<ChangeSet>(std::move(tx.change_set));
    tx.change_set = ChangeSet();
    history.entries.push_back(entry);
    selection = entry->after;
    notify_observers(*entry, Direction::commit);
}

ChangeSet Scene::commit_detached(Transaction& tx) {
    close(tx);
    if (!tx.change_set.changes.empty()) {
        selection = tx.change_set.after;
        notify_observers(tx.change_set, Direction::commit);
    }
    ChangeSet out = std::move(tx.change_set);
    tx.change_set = ChangeSet();
    return out;
}

void Scene::commit_unrecorded(Transaction& tx) {
    close(tx);
    if (tx.change_set.changes.empty()) return;
    selection = tx.change_set.after;
    notify_observers(tx.change_set, Direction::commit);
}

void Scene::commit_unrecorded(Transaction& tx, std::uint32_t tag) {
    tx.change_set.tag = tag;
    commit_unrecorded(tx);
}

void Scene::rollback(Transaction& tx) {
    BindingScope bound(*this);
    close(tx);
    bool any = !tx.change_set.changes.empty();
    if (any) ++revision;
    if (changes_frame_inputs(tx.change_set)) frame_inputs_changed();
    tx.change_set.revert(document.root);
    selection = tx.begin_selection;
    if (any) notify_observers(tx.change_set, Direction::undo);
}

void Scene::replay(Change& change, Direction direction) {
    if (direction != Direction::undo && direction != Direction::redo) return;
    BindingScope bound(*this);
    ++revision;
    if (changes_frame_inputs(change)) frame_inputs_changed();
    if (direction == Direction::undo) change.revert(document.root);
    else change.apply(document.root);
}

void Scene::truncate_history() {
    history.retired = std::move(history.entries);
    history.entries.clear();
}

void Scene::clear_history() {
    ++revision;
    index_valid = false;
    frame_inputs_changed();
    history.entries.clear();
    selection.clear();
}

void Transaction::record(std::unique_ptr<Change> change) {
    scene->frame_inputs_changed();  // nodes move: addresses kept by the cache go stale
    ++scene->revision;
    ++change_set.applied_count;
    {
        BindingScope bound(*scene);
        change->apply(scene->document.root);
    }
    change_set.changes.push_back(std::move(change));
}

std::uint64_t Transaction::insert(std::uint64_t parent_id, std::uint64_t index, Node node) {
    Node* parent = scene->find_indexed(parent_id);
    if (!parent || !holds_children(*parent)) return 0;

    // Usable ids: a node keeps a non-zero id that no scene node and no earlier node of the
    // subtree bears; the others get fresh ids, skipping any id the subtree itself carries.
    std::unordered_set<std::uint64_t> carried;
    std::vector<Node*> stack{&node};
    std::vector<Node*> order;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        if (n->nid != 0) carried.insert(n->nid);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    std::uint64_t counter = scene->next_id;
    std::uint64_t largest = 0;
    std::unordered_set<std::uint64_t> used;
    for (Node* n : order) {
        bool keep = n->nid != 0 && !used.count(n->nid) && !scene->find_indexed(n->nid);
        if (!keep) {
            while (carried.count(counter)) ++counter;
            n->nid = counter++;
        }
        used.insert(n->nid);
        largest = std::max(largest, n->nid);
    }
    scene->next_id = std::max(counter, largest + 1);

    std::uint64_t root_id = node.nid;
    auto change = std::make_unique<InsertNodeChange>(
        parent_id, std::min<std::uint64_t>(index, parent->children.size()), root_id);
    change->kept.push_back(std::move(node));
    record(std::move(change));
    return root_id;
}

namespace {

bool find_place(Scene& scene, std::uint64_t id, Node*& parent, std::size_t& index) {
    if (scene.locate(id, parent, index)) return true;
    return id != 0 && scene.document.root.locate(id, parent, index);
}

bool contains_node(const Node& subtree, const Node* wanted) {
    std::vector<const Node*> stack{&subtree};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n == wanted) return true;
        for (const Node& c : n->children) stack.push_back(&c);
    }
    return false;
}

}  // namespace

void Transaction::remove(std::uint64_t node_id) {
    Node* parent = nullptr;
    std::size_t index = 0;
    if (!find_place(*scene, node_id, parent, index)) return;
    record(std::make_unique<RemoveNodeChange>(parent->nid, index, node_id));
}

void Transaction::reorder(std::uint64_t node_id, std::uint64_t new_parent_id, std::uint64_t index) {
    Node* old_parent = nullptr;
    std::size_t old_index = 0;
    if (!find_place(*scene, node_id, old_parent, old_index)) return;
    Node* new_parent = scene->find_indexed(new_parent_id);
    // Refused rather than applied: without a parent the node would be lost, and a parent inside
    // the moved subtree would make the subtree own itself and vanish from the tree.
    if (!new_parent || !holds_children(*new_parent)) {
        ns::NSLog("reorder refused: the new parent " + std::to_string(new_parent_id) +
                  " names no node that can hold children");
        return;
    }
    if (contains_node(old_parent->children[old_index], new_parent)) {
        ns::NSLog("reorder refused: node " + std::to_string(new_parent_id) +
                  " lies inside the moved node " + std::to_string(node_id));
        return;
    }
    std::uint64_t usable = new_parent->children.size() - (new_parent == old_parent ? 1 : 0);
    record(std::make_unique<ReorderNodeChange>(node_id, old_parent->nid, old_index, new_parent_id,
                                               std::min(index, usable)));
}

void Transaction::set_selection(std::vector<std::uint64_t> ids) {
    change_set.after = std::move(ids);
}

}  // namespace svgscene
