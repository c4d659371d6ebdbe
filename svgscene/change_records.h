#pragma once
// The five change records of the scene core. Only the scene and its transactions create them;
// everyone else reads them through Change and ChangeDelta.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "svgscene/change.h"
#include "svgscene/node.h"

namespace svgscene {

// How an element's start tag closed before it received its first child; kept so that undo
// writes the original "/>" form back.
struct ClosingForm {
    std::string tail;
    std::string raw_end_tag;
    bool self_closing = false;
};

// When `parent` is written self-closing and has no children, rewrites it to an open tag with an
// end tag (so children written after it are read back inside it) and answers the old form.
[[nodiscard]] std::optional<ClosingForm> open_for_children(Node& parent);
// Puts a saved closing form back once the element has no children again.
void restore_closing_form(Node& parent, std::optional<ClosingForm>& saved);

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
    std::optional<ClosingForm> opened;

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
    std::optional<ClosingForm> opened_old;  // the old parent, opened when moving back
    std::optional<ClosingForm> opened_new;  // the new parent, opened when moving there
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
