#pragma once
// The five change records of the scene core. Only the scene and its transactions create them;
// everyone else reads them through Change and ChangeDelta.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "svgscene/core/change.h"
#include "svgscene/core/node.h"

namespace svgscene {

// The closing form of one element before a placement rewrote it; kept so that undo writes the
// original bytes back.
struct FormEdit {
    std::uint64_t node = 0;
    std::string tail;
    std::string raw_end_tag;
    bool self_closing = false;
};
using FormEdits = std::vector<FormEdit>;

// After a node was placed at `pos` among the parent's children, rewrites the closing forms
// that would make the written text read back as another tree: a parent written self-closing
// gets an open tag and an end tag, and an element without an end tag (closed implicitly, or
// left open at the end of the text) that now has a following sibling gets an end tag.
void fix_closing_forms(Node& parent, std::size_t pos, FormEdits& made);
// Puts the saved forms back (resolving the elements by id) and forgets them.
void restore_closing_forms(Node& root, FormEdits& made);

// Shared layout of insertion and removal: the subtree is `kept` while it is out of the tree.
class NodePlaceChange : public Change {
public:
    NodePlaceChange(std::uint64_t parent, std::uint64_t at, std::uint64_t node)
        : parent_id(parent), index(at), node_id(node) {}
    void collect_touched(std::set<std::uint64_t>& ids) const override;

    std::uint64_t parent_id;
    std::uint64_t index;
    std::uint64_t node_id;
    std::vector<Node> kept;  // zero or one node
    FormEdits forms;         // closing forms rewritten by the last put

protected:
    void put(Node& root);
    void take(Node& root);
};

class InsertNodeChange final : public NodePlaceChange {
public:
    using NodePlaceChange::NodePlaceChange;
    void apply(Node& root) override { put(root); }
    void revert(Node& root) override { take(root); }
    [[nodiscard]] std::int32_t kind() const override { return insert_node; }
    [[nodiscard]] bool delta(ChangeDelta& out) const override;
};

class RemoveNodeChange final : public NodePlaceChange {
public:
    using NodePlaceChange::NodePlaceChange;
    void apply(Node& root) override { take(root); }
    void revert(Node& root) override { put(root); }
    [[nodiscard]] std::int32_t kind() const override { return remove_node; }
    [[nodiscard]] bool delta(ChangeDelta& out) const override;
};

class ReorderNodeChange final : public Change {
public:
    ReorderNodeChange(std::uint64_t node, std::uint64_t from_parent, std::uint64_t from_index,
                      std::uint64_t to_parent, std::uint64_t to_index)
        : node_id(node),
          old_parent(from_parent),
          old_index(from_index),
          new_parent(to_parent),
          new_index(to_index) {}
    void apply(Node& root) override;
    void revert(Node& root) override;
    void collect_touched(std::set<std::uint64_t>& ids) const override;
    [[nodiscard]] std::int32_t kind() const override { return reorder_node; }
    [[nodiscard]] bool delta(ChangeDelta& out) const override;

    std::uint64_t node_id;
    std::uint64_t old_parent, old_index;
    std::uint64_t new_parent, new_index;
    FormEdits forms_apply;   // closing forms rewritten by the last apply
    FormEdits forms_revert;  // closing forms rewritten by the last revert
};

class SetAttrChange final : public Change {
public:
    void apply(Node& root) override;
    void revert(Node& root) override;
    void collect_touched(std::set<std::uint64_t>& ids) const override { ids.insert(node); }
    [[nodiscard]] std::int32_t kind() const override { return set_attribute; }
    [[nodiscard]] bool delta(ChangeDelta& out) const override;

    std::uint64_t node = 0;
    std::string name;  // local name
    std::optional<Attribute> old_value;
    std::optional<Attribute> new_value;
    std::int32_t position = 0;
};

class SetOrderedAttrsChange final : public Change {
public:
    void apply(Node& root) override;
    void revert(Node& root) override;
    void collect_touched(std::set<std::uint64_t>& ids) const override { ids.insert(node); }
    [[nodiscard]] std::int32_t kind() const override { return set_ordered_attributes; }
    [[nodiscard]] bool delta(ChangeDelta& out) const override;
    void compute_changed_names();

    std::uint64_t node = 0;
    std::vector<Attribute> old_attrs;
    std::vector<Attribute> new_attrs;
    std::vector<std::string> changed_names;
};

// Whether a node can hold children that the writer writes out.
[[nodiscard]] inline bool holds_children(const Node& node) {
    return node.kind == NodeKind::element || node.kind == NodeKind::document;
}

}  // namespace svgscene
