// Package transactions: opening, node edits through per-part scene transactions, the commit that
// turns them into one history step, and rollback.
#include "idml/package/package_transaction.h"

#include <utility>

#include "idml/package/package_scene.h"
#include "idml/package/part_container_sync.h"

namespace idml {

PackageTransaction PackageScene::begin(std::string label) {
    in_transaction = true;
    ++open_transactions_;
    PackageTransaction txn;
    txn.scene = this;
    txn.label = std::move(label);
    txn.open = true;
    txn.base_revision = revision;
    return txn;
}

svgscene::Transaction* PackageTransaction::part_txn(int part) {
    if (!usable()) return nullptr;
    auto it = part_transactions.find(part);
    if (it != part_transactions.end()) return &it->second;
    svgscene::Scene* live = scene->live_scene(part);
    if (!live) return nullptr;
    auto [slot, inserted] = part_transactions.emplace(part, live->begin(label, 0));
    (void)inserted;
    part_order.push_back(part);
    log.push_back({0, part_order.size() - 1});
    return &slot->second;
}

void PackageTransaction::set_attr(int part, std::size_t node, const std::string& name,
                                  std::optional<std::string> value) {
    svgscene::Transaction* tx = part_txn(part);
    if (!tx) return;
    tx->set_attr(node, name, std::move(value));
    // Self indexes elsewhere are rebuilt from structural touches.
    if (svgscene::local_name(name) == "Self") scene->mark_touched(part, true);
}

void PackageTransaction::set_ordered_attrs(int part, std::size_t node,
                                           std::vector<svgscene::Attribute> attributes) {
    svgscene::Transaction* tx = part_txn(part);
    if (!tx) return;
    tx->set_ordered_attrs(node, std::move(attributes));
    scene->mark_touched(part, true);
}

std::size_t PackageTransaction::insert_node(int part, std::size_t parent, std::size_t index,
                                            svgscene::Node node) {
    svgscene::Transaction* tx = part_txn(part);
    if (!tx) return 0;
    const std::size_t id = tx->insert(parent, index, std::move(node));
    scene->mark_touched(part, true);
    return id;
}

void PackageTransaction::remove_node(int part, std::size_t node) {
    svgscene::Transaction* tx = part_txn(part);
    if (!tx) return;
    tx->remove(node);
    scene->mark_touched(part, true);
}

void PackageTransaction::reorder_node(int part, std::size_t node, std::size_t new_parent,
                                      std::size_t index) {
    svgscene::Transaction* tx = part_txn(part);
    if (!tx) return;
    tx->reorder(node, new_parent, index);
    scene->mark_touched(part, true);
}

std::string PackageTransaction::new_self() { return usable() ? scene->selfs.next() : std::string(); }

void PackageTransaction::record_part_edit(PartEdit&& edit) {
    part_edits.push_back(std::move(edit));
    log.push_back({1, part_edits.size() - 1});
}

void PackageTransaction::clear_records() {
    part_transactions.clear();
    log.clear();
    part_edits.clear();
    part_order.clear();
}

void PackageTransaction::rollback() {
    // A closed transaction has nothing to abandon, and must not clear the flag another open
    // transaction of the package relies on.
    if (!scene || !open) return;
    --scene->open_transactions_;
    open = false;
    scene->in_transaction = false;
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->kind == 1) {
            PartEdit& e = part_edits[it->index];
            if (e.kind == PartEditKind::PartAdded) scene->set_removed(e.part, true);
            if (e.kind == PartEditKind::PartRemoved) scene->set_removed(e.part, false);
            if (e.kind == PartEditKind::PartReplaced) {
                if (PackagePart* p = scene->part(e.part)) p->set_bytes(e.before);
            }
            scene->mark_touched(e.part, true);
            continue;
        }
        const int part = part_order[it->index];
        auto found = part_transactions.find(part);
        if (found == part_transactions.end()) continue;
        if (svgscene::Scene* live = scene->scene(part)) live->rollback(found->second);
        scene->mark_touched(part, true);
    }
    clear_records();
}

bool PackageScene::commit(PackageTransaction& txn) {
    if (txn.scene != this || !txn.open) return false;
    if (revision != txn.base_revision) {
        commit_refusal = "stale base revision: transaction " + double_quoted(txn.label) +
                         " opened at revision " + std::to_string(txn.base_revision) +
                         " and the document is now at revision " + std::to_string(revision) +
                         " \xe2\x80\x94 refused, nothing written";
        set_refusal(commit_refusal);
        const std::vector<std::int32_t> touched = txn.part_order;
        txn.rollback();
        // A transaction that committed meanwhile may have edited the same nodes; reverting this
        // one's records then brings back values from before that commit. The stored trees hold
        // what was committed, so the live scenes follow them.
        for (std::int32_t index : touched) resync_live_scene(index);
        return false;
    }
    commit_refusal.clear();
    --open_transactions_;
    txn.open = false;
    in_transaction = false;

    PackageStep step;
    step.label = txn.label;
    for (const TransactionLogEntry& entry : txn.log) {
        if (entry.kind == 1) {
            step.edits.push_back(std::move(txn.part_edits[entry.index]));
            continue;
        }
        const int index = txn.part_order[entry.index];
        auto found = txn.part_transactions.find(index);
        if (found == txn.part_transactions.end()) continue;
        svgscene::Scene* live = scene(index);
        if (!live) continue;
        svgscene::ChangeSet changes = live->commit_detached(found->second);
        if (changes.changes.empty()) continue;
        PartEdit edit;
        edit.part = index;
        edit.kind = PartEditKind::Changes;
        edit.changes = std::move(changes);
        step.edits.push_back(std::move(edit));
    }
    txn.part_transactions.clear();
    txn.log.clear();
    txn.part_edits.clear();
    txn.part_order.clear();
    if (step.edits.empty()) return false;

    TouchedIds touched;
    for (PartEdit& edit : step.edits) apply_edit(edit, svgscene::Direction::commit, touched);
    note_edited(touched);
    PackageStep* stored = history.push(std::move(step));
    ++revision;
    tell_observers(*stored, svgscene::Direction::commit, touched);
    return true;
}

void PackageScene::resync_live_scene(int index) {
    PackagePart* p = part(index);
    svgscene::Scene* live = scene(index);
    if (!p || !live || same_tree(p->document.root, live->document.root)) return;
    live->document = p->document;
    live->clear_history();
    mark_touched(index, true);
}

}  // namespace idml
