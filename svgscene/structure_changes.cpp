#include "svgscene/change_records.h"

#include <algorithm>
#include <utility>

#include "svgscene/scene_binding.h"

namespace svgscene {

namespace {

void shifted(Node& parent, std::size_t first) {
    if (SceneBinding* b = current_binding()) b->children_shifted(b->context, parent, first);
}

void added(Node& node, std::uint64_t parent_id) {
    if (SceneBinding* b = current_binding()) b->subtree_added(b->context, node, parent_id);
}

void removing(Node& node) {
    if (SceneBinding* b = current_binding()) b->subtree_removing(b->context, node);
}

// Inserts `node` among the parent's children, keeping the binding's index exact.
Node& place_child(Node& parent, std::size_t at, Node node) {
    std::size_t pos = std::min<std::size_t>(at, parent.children.size());
    const Node* storage = parent.children.data();
    bool had_children = !parent.children.empty();
    parent.children.insert(parent.children.begin() + pos, std::move(node));
    bool moved = had_children && parent.children.data() != storage;
    shifted(parent, moved ? 0 : pos);
    return parent.children[pos];
}

Node take_child(Node& parent, std::size_t at) {
    Node node = std::move(parent.children[at]);
    parent.children.erase(parent.children.begin() + at);
    shifted(parent, at);
    return node;
}

}  // namespace

std::optional<ClosingForm> open_for_children(Node& parent) {
    if (parent.kind != NodeKind::element || !parent.children.empty() ||
        !parent.raw_end_tag.empty() || parent.tail.size() < 2 ||
        parent.tail.compare(parent.tail.size() - 2, 2, "/>") != 0) {
        return std::nullopt;
    }
    ClosingForm saved{parent.tail, parent.raw_end_tag, parent.self_closing};
    parent.tail.erase(parent.tail.size() - 2, 1);  // drop the "/" before ">"
    parent.raw_end_tag = "</" + parent.name + ">";
    parent.self_closing = false;
    return saved;
}

void restore_closing_form(Node& parent, std::optional<ClosingForm>& saved) {
    if (!saved || !parent.children.empty()) return;
    parent.tail = std::move(saved->tail);
    parent.raw_end_tag = std::move(saved->raw_end_tag);
    parent.self_closing = saved->self_closing;
    saved.reset();
}

void NodePlaceChange::put(Node& root) {
    if (kept.empty()) return;
    Node* parent = resolve_node(root, parent_id);
    if (!parent) return;
    std::optional<ClosingForm> form = open_for_children(*parent);
    if (form) opened = std::move(form);
    Node& placed = place_child(*parent, index, std::move(kept.front()));
    kept.clear();
    added(placed, parent->nid);
}

void NodePlaceChange::take(Node& root) {
    Node* parent = resolve_node(root, parent_id);
    if (!parent || index >= parent->children.size()) return;
    removing(parent->children[index]);
    kept.push_back(take_child(*parent, index));
    restore_closing_form(*parent, opened);
}

void NodePlaceChange::collect_touched(std::set<std::uint64_t>& ids) const {
    ids.insert(parent_id);
    ids.insert(node_id);
}

bool InsertNodeChange::delta(ChangeDelta& out) const {
    out = ChangeDelta{};
    out.kind = insert_node;
    out.node = node_id;
    out.new_parent = parent_id;
    out.new_index = index;
    return true;
}

bool RemoveNodeChange::delta(ChangeDelta& out) const {
    out = ChangeDelta{};
    out.kind = remove_node;
    out.node = node_id;
    out.old_parent = parent_id;
    out.old_index = index;
    out.removed = kept.empty() ? nullptr : &kept.front();
    return true;
}

namespace {

// Moves the child at (from_parent, from_index) to (to_parent, to_index). When the destination
// cannot be found the node goes back where it was: a move never loses a node.
void move_node(Node& root, std::uint64_t from_parent, std::uint64_t from_index,
               std::uint64_t to_parent, std::uint64_t to_index,
               std::optional<ClosingForm>& restore_from, std::optional<ClosingForm>& open_to) {
    Node* source = resolve_node(root, from_parent);
    if (!source || from_index >= source->children.size()) return;
    Node node = take_child(*source, from_index);
    restore_closing_form(*source, restore_from);
    Node* target = resolve_node(root, to_parent);
    if (!target || !holds_children(*target)) {
        source = resolve_node(root, from_parent);
        if (source) place_child(*source, from_index, std::move(node));
        return;
    }
    std::optional<ClosingForm> form = open_for_children(*target);
    if (form) open_to = std::move(form);
    // The moved node keeps its descendants, whose addresses do not change.
    place_child(*target, to_index, std::move(node));
}

}  // namespace

void ReorderNodeChange::apply(Node& root) {
    move_node(root, old_parent, old_index, new_parent, new_index, opened_old, opened_new);
}

void ReorderNodeChange::revert(Node& root) {
    move_node(root, new_parent, new_index, old_parent, old_index, opened_new, opened_old);
}

void ReorderNodeChange::collect_touched(std::set<std::uint64_t>& ids) const {
    ids.insert(node_id);
    ids.insert(old_parent);
    ids.insert(new_parent);
}

bool ReorderNodeChange::delta(ChangeDelta& out) const {
    out = ChangeDelta{};
    out.kind = reorder_node;
    out.node = node_id;
    out.old_parent = old_parent;
    out.old_index = old_index;
    out.new_parent = new_parent;
    out.new_index = new_index;
    return true;
}

ChangeSet::~ChangeSet() {
    // Records go in the order they were applied.
    for (auto& change : changes) change.reset();
}

void ChangeSet::apply(Node& root) {
    for (auto& change : changes) change->apply(root);
}

void ChangeSet::revert(Node& root) {
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) (*it)->revert(root);
}

void ChangeSet::collect_touched(std::set<std::uint64_t>& ids) const {
    for (const auto& change : changes) change->collect_touched(ids);
}

bool ChangeSet::for_each_delta(const std::function<void(const ChangeDelta&)>& fn) const {
    bool result = true;
    for (const auto& change : changes) {
        if (change->kind() == change_set) {
            if (!static_cast<const ChangeSet&>(*change).for_each_delta(fn)) result = false;
            continue;
        }
        ChangeDelta d;
        if (change->delta(d)) fn(d);
        else result = false;
    }
    return result;
}

}  // namespace svgscene
