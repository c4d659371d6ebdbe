#pragma once
// Change records and change sets: every edit of a scene is recorded as a change that can apply
// and revert itself by node ids and positions. Read by undo observers, the write-back and the
// text delta ledger through ChangeSet::for_each_delta.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

enum class Direction : std::int32_t { commit = 0, undo = 1, redo = 2 };

// The flat description of one recorded change.
struct ChangeDelta {
    std::int32_t kind = 5;
    std::uint64_t node = 0;
    std::string name;  // kind 0: the attribute's local name
    std::uint64_t old_parent = 0;
    std::uint64_t old_index = 0;
    std::uint64_t new_parent = 0;
    std::uint64_t new_index = 0;
    std::vector<std::string> names;  // kind 1: the attribute names that differ
    const Node* removed = nullptr;   // kind 3: the removed subtree while the removal is applied
};

// Base of every change record. Records resolve nodes through the thread's scene binding, or
// below the root they are given when no scene operation is running.
class Change {
public:
    enum Kind : std::int32_t {
        set_attribute = 0,
        set_ordered_attributes = 1,
        insert_node = 2,
        remove_node = 3,
        reorder_node = 4,
        change_set = 5,
    };

    virtual ~Change() = default;
    virtual void apply(Node& root) = 0;
    virtual void revert(Node& root) = 0;
    virtual void collect_touched(std::set<std::uint64_t>& ids) const = 0;
    [[nodiscard]] virtual std::int32_t kind() const = 0;
    [[nodiscard]] virtual bool delta(ChangeDelta& out) const = 0;
};

// The records of one transaction with its undo label and the selection before and after.
// Moved, never copied; destroying it destroys its records in order.
class ChangeSet final : public Change {
public:
    ChangeSet() = default;
    ChangeSet(ChangeSet&&) noexcept = default;
    ChangeSet& operator=(ChangeSet&&) noexcept = default;
    ChangeSet(const ChangeSet&) = delete;
    ChangeSet& operator=(const ChangeSet&) = delete;
    ~ChangeSet() override;

    void apply(Node& root) override;
    void revert(Node& root) override;
    void collect_touched(std::set<std::uint64_t>& ids) const override;
    [[nodiscard]] std::int32_t kind() const override { return change_set; }
    [[nodiscard]] bool delta(ChangeDelta&) const override { return false; }

    // Hands every record's description to `fn`, nested change sets in place. Answers false when
    // some record could not describe itself; the walk never stops early.
    bool for_each_delta(const std::function<void(const ChangeDelta&)>& fn) const;

    std::uint64_t serial = 0;
    std::uint64_t applied_count = 0;
    std::uint64_t cancelled_count = 0;
    std::uint64_t typing_node = 0;
    bool typing_spans_nodes = false;
    std::uint32_t tag = 0;
    std::vector<std::unique_ptr<Change>> changes;
    std::string label;
    std::vector<std::uint64_t> before;
    std::vector<std::uint64_t> after;
};

// Told synchronously, on the committing thread, of every committed, undone or redone change set.
class UndoObserver {
public:
    virtual ~UndoObserver() = default;
    virtual void on_applied(const ChangeSet& change_set, Direction direction,
                            const std::set<std::uint64_t>& touched) = 0;
};

// The committed change sets of a scene, oldest first. Entries are held by shared pointer so
// that their addresses never move and a change set being announced stays alive even when an
// observer truncates or clears the history from inside its notification.
struct SceneHistory {
    std::vector<std::shared_ptr<ChangeSet>> entries;
    std::vector<std::shared_ptr<ChangeSet>> retired;  // removed by the last truncation
};

}  // namespace svgscene
