#pragma once
// The live, editable form of one parsed document: id and parent indexes, selection, revision,
// history of committed change sets, the id counter and the undo observers. Every edit goes
// through a Transaction made by begin(). Used on one thread at a time (the owner's).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "svgscene/core/change.h"
#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"
#include "svgscene/core/scene_binding.h"
#include "svgscene/core/transaction.h"

namespace svgscene {

struct FrameSyncCache;
enum class AlignMode : std::int32_t;
enum class AlignReference : std::int32_t;
enum class DistributeMode : std::int32_t;
struct DistributeSpacing;

// Owns the document and its history. Borrows the observers: whoever registers one keeps it
// alive while registered and removes it (remove_observer) before destroying it. Code that
// changes `document` other than through a transaction calls clear_history afterwards.
class Scene {
public:
    explicit Scene(Document doc);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Lookups; id 0 names no node.
    [[nodiscard]] Node* find_node(std::uint64_t id) { return find_indexed(id); }
    // Parent and position through the indexes; false when they are stale or the id is unknown.
    [[nodiscard]] bool locate(std::uint64_t id, Node*& parent, std::size_t& index);

    void notify_observers(const ChangeSet& change_set, Direction direction);
    void remove_observer(UndoObserver* observer);
    void set_selection(std::vector<std::uint64_t> ids);

    [[nodiscard]] Transaction begin(std::string label, std::uint8_t mode = 0);
    void commit(Transaction& tx);
    [[nodiscard]] ChangeSet commit_detached(Transaction& tx);
    void commit_unrecorded(Transaction& tx);
    void commit_unrecorded(Transaction& tx, std::uint32_t tag);
    void rollback(Transaction& tx);
    // Applies (redo) or reverts (undo) a stored change again; any other direction does nothing.
    void replay(Change& change, Direction direction);
    void clear_history();
    void truncate_history();

    // Checks run by commit that keep area frames and text wraps in step (frame_sync.cpp).
    void net_area_frame_pairs(Transaction& tx);
    void net_text_wraps(Transaction& tx);

    // Whether a click may select the node: neither it nor an ancestor is hidden or locked
    // (hit_filter.cpp).
    [[nodiscard]] bool is_unlocked_and_visible(std::uint64_t id);
    // Moves a ruler guide to a whole-unit coordinate as one "Move Guide" step (guides.cpp).
    bool move_guide(std::uint64_t id, double coordinate);
    // Align and distribute selected items as one "position" step (align_distribute.cpp).
    bool align(const std::vector<std::uint64_t>& ids, AlignMode mode, AlignReference reference,
               const Rect& reference_rect, bool visual_bounds, std::uint64_t key_id = 0);
    bool distribute(const std::vector<std::uint64_t>& ids, DistributeMode mode,
                    bool visual_bounds, std::uint64_t key_id, const DistributeSpacing& spacing);

    std::unordered_map<std::uint64_t, Node*> id_index;
    std::unordered_map<std::uint64_t, std::uint64_t> parent_index;
    bool index_valid = false;
    Document document;
    SceneHistory history;
    std::uint64_t next_id = 1;
    std::vector<UndoObserver*> observers;  // told in this order
    std::vector<std::uint64_t> selection;
    bool in_transaction = false;
    std::uint64_t revision = 0;
    std::uint64_t changeset_serial = 0;

private:
    friend class Transaction;
    friend class BindingScope;

    Node* find_indexed(std::uint64_t id);
    // The commit checks' derived data, rebuilt when frame_inputs_generation_ has moved on.
    FrameSyncCache& frame_cache();
    void frame_inputs_changed() { ++frame_inputs_generation_; }
    void rebuild_indexes();
    void close(Transaction& tx);
    void finish_commit(Transaction& tx, ChangeSet& change_set);

    static Node* bound_resolve(void* context, std::uint64_t id);
    static void bound_children_shifted(void* context, Node& parent, std::size_t first);
    static void bound_subtree_added(void* context, Node& node, std::uint64_t parent_id);
    static void bound_subtree_removing(void* context, Node& node);

    std::unique_ptr<FrameSyncCache> frame_cache_;
    std::uint64_t frame_inputs_generation_ = 1;
};

// Installs a scene's binding on this thread for its lifetime and puts the previous one back,
// also when an exception leaves the scope.
class BindingScope {
public:
    explicit BindingScope(Scene& scene);
    ~BindingScope();
    BindingScope(const BindingScope&) = delete;
    BindingScope& operator=(const BindingScope&) = delete;

private:
    SceneBinding binding_;
    SceneBinding* saved_;
};

}  // namespace svgscene
