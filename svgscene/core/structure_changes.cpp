#include "svgscene/core/change_records.h"

#include <algorithm>
#include <utility>

#include "svgscene/core/scene_binding.h"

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

namespace {

bool ends_self_closing(const Node& n) {
    return n.tail.size() >= 2 && n.tail.compare(n.tail.size() - 2, 2, "/>") == 0;
}

void save_form(const Node& n, FormEdits& made) {
    made.push_back({n.nid, n.tail, n.raw_end_tag, n.self_closing});
}

// An element without an end tag swallows whatever follows it when the text is read again.
void close_if_followed(Node& parent, std::size_t i, FormEdits& made) {
    if (i + 1 >= parent.children.size()) return;
    Node& n = parent.children[i];
    if (n.kind != NodeKind::element || !n.raw_end_tag.empty() || ends_self_closing(n)) return;
    save_form(n, made);
    n.raw_end_tag = "</" + n.name + ">";
}

}  // namespace

void fix_closing_forms(Node& parent, std::size_t pos, FormEdits& made) {
    if (parent.kind == NodeKind::element && parent.children.size() == 1 &&
        parent.raw_end_tag.empty() && ends_self_closing(parent)) {
        save_form(parent, made);
        // "<X a='1' />" opens as "<X a='1'>": the "/" and the blanks before it go, so that an
        // element opened here and one opened by copying write the same bytes. Undo restores the
        // saved form.
        std::size_t cut = parent.tail.size() - 2;
        while (cut > 0 && (parent.tail[cut - 1] == ' ' || parent.tail[cut - 1] == '\t' ||
                           parent.tail[cut - 1] == '\n' || parent.tail[cut - 1] == '\r'))
            --cut;
        parent.tail.erase(cut, parent.tail.size() - 1 - cut);
        parent.raw_end_tag = "</" + parent.name + ">";
        parent.self_closing = false;
    }
    if (pos > 0) close_if_followed(parent, pos - 1, made);
    close_if_followed(parent, pos, made);
}

void restore_closing_forms(Node& root, FormEdits& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (Node* n = resolve_node(root, it->node)) {
            n->tail = std::move(it->tail);
            n->raw_end_tag = std::move(it->raw_end_tag);
            n->self_closing = it->self_closing;
        }
    }
    made.clear();
}

void NodePlaceChange::put(Node& root) {
    if (kept.empty()) return;
    Node* parent = resolve_node(root, parent_id);
    if (!parent) return;
    std::size_t pos = std::min<std::size_t>(index, parent->children.size());
    Node& placed = place_child(*parent, pos, std::move(kept.front()));
    kept.clear();
    added(placed, parent->nid);
    fix_closing_forms(*parent, pos, forms);
}

void NodePlaceChange::take(Node& root) {
    Node* parent = resolve_node(root, parent_id);
    if (!parent || index >= parent->children.size()) return;
    // Forms first, while every element they name (the taken node included) is in the tree.
    restore_closing_forms(root, forms);
    removing(parent->children[index]);
    kept.push_back(take_child(*parent, index));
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
// cannot be found the node goes back where it was: a move never loses a node. The closing forms
// rewritten by the opposite move are restored first, while the elements they name are all in
// the tree; those this move rewrites are kept.
void move_node(Node& root, std::uint64_t from_parent, std::uint64_t from_index,
               std::uint64_t to_parent, std::uint64_t to_index, FormEdits& undo_forms,
               FormEdits& made) {
    Node* source = resolve_node(root, from_parent);
    if (!source || from_index >= source->children.size()) return;
    restore_closing_forms(root, undo_forms);
    Node node = take_child(*source, from_index);
    Node* target = resolve_node(root, to_parent);
    if (!target || !holds_children(*target)) {
        source = resolve_node(root, from_parent);
        if (source) place_child(*source, from_index, std::move(node));
        return;
    }
    // The moved node keeps its descendants, whose addresses do not change.
    std::size_t pos = std::min<std::size_t>(to_index, target->children.size());
    place_child(*target, pos, std::move(node));
    fix_closing_forms(*target, pos, made);
}

}  // namespace

void ReorderNodeChange::apply(Node& root) {
    move_node(root, old_parent, old_index, new_parent, new_index, forms_revert, forms_apply);
}

void ReorderNodeChange::revert(Node& root) {
    move_node(root, new_parent, new_index, old_parent, old_index, forms_apply, forms_revert);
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
