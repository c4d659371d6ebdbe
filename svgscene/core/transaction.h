#pragma once
// One open edit of a scene: each operation is applied to the tree at once and recorded in the
// transaction's change set; the scene's commit, commit_detached, commit_unrecorded or rollback
// closes it. Moved, not copied; destroying an open transaction neither commits nor rolls back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "svgscene/core/change.h"
#include "svgscene/core/node.h"

namespace svgscene {

class Scene;

// The namespace declared on the first svg element when an "se:" attribute is first set.
inline constexpr const char* kSeNamespaceUri = "http://www.quorvel.com/ns/se";

class Transaction {
public:
    Transaction(Transaction&&) noexcept = default;
    Transaction& operator=(Transaction&&) noexcept = default;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Inserts a subtree under the parent; answers the id of its root, 0 when nothing was
    // inserted (unknown parent, or a parent that cannot hold children).
    std::uint64_t insert(std::uint64_t parent_id, std::uint64_t index, Node node);
    void remove(std::uint64_t node_id);
    // Moves a node under another parent (or within its own). Refused, recording nothing, when
    // the new parent is unknown, cannot hold children, or lies inside the moved subtree.
    void reorder(std::uint64_t node_id, std::uint64_t new_parent_id, std::uint64_t index);
    // Sets (value given) or removes an attribute, matched by local name (attribute_edit.cpp).
    void set_attr(std::uint64_t node_id, std::string_view name, std::optional<std::string> value);
    void set_ordered_attrs(std::uint64_t node_id, std::vector<Attribute> attrs);
    void set_selection(std::vector<std::uint64_t> ids);

    Scene* scene = nullptr;
    ChangeSet change_set;
    std::uint8_t mode = 0;
    bool open = false;
    std::vector<std::uint64_t> begin_selection;

private:
    friend class Scene;
    Transaction() = default;
    void record(std::unique_ptr<Change> change);
};

}  // namespace svgscene
