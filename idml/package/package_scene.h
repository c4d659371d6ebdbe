#pragma once
// The opened IDML package held in memory: its part table, a live scene per edited part, the
// Self allocator, the change counters other layers watch, loading and writing back. One package
// belongs to one open document; it is built on the document-open queue, then used on the UI
// thread only. It has no locks.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "idml/package/package_history.h"
#include "idml/package/package_part.h"
#include "idml/package/validation/package_validation.h"
#include "idml/package/self_allocator.h"
#include "svgscene/core/scene.h"

namespace idml {

struct LoadResult {
    bool ok = false;
    std::string error;  // begins "idml: "; empty on success
};

struct SerializeResult {
    bool ok = false;
    std::string error;
    std::string bytes;  // the archive; empty on failure
};

// An entry captured for a recovery checkpoint; its CRC may still be owed.
struct SnapshotEntry {
    ucf_zip::Entry entry;
    bool crc_pending = false;
};

// Copies of every part that is not removed, in package order; no pointer into the package.
struct PackageSnapshot {
    std::vector<SnapshotEntry> entries;
};

using RootOverride = std::pair<std::int32_t, const svgscene::Node*>;

class PackageTransaction;
struct PreviewEntry;

// Owns the part table, the live scenes and the Self set.
class PackageScene {
public:
    PackageScene();
    explicit PackageScene(PartTable&& prepared);
    ~PackageScene();
    PackageScene(const PackageScene&) = delete;
    PackageScene& operator=(const PackageScene&) = delete;

    // Lookups; a bad index gives null or -1.
    [[nodiscard]] PackagePart* part(int index);
    [[nodiscard]] const PackagePart* part(int index) const;
    [[nodiscard]] int part_index(const std::string& path);
    [[nodiscard]] svgscene::Scene* scene(int index);
    [[nodiscard]] svgscene::Scene* live_scene(int index);
    [[nodiscard]] const svgscene::Node* root(int index) const;
    [[nodiscard]] svgscene::Node* mutable_root(int index);
    [[nodiscard]] svgscene::Node* find_node(int index, std::size_t id);
    [[nodiscard]] std::string dom_version() const;

    // Table changes, used by loading, transactions and history only.
    int append_part(PackagePart&& part);
    void set_removed(int index, bool removed);
    void mark_touched(int index, bool structural);

    void remove_observer(PackageObserver* observer);

    // Transactions (idml/package/package_transaction.h). begin sets in_transaction and does not check
    // for another open transaction; commit is false when refused or when nothing was recorded.
    [[nodiscard]] PackageTransaction begin(std::string label);
    bool commit(PackageTransaction& txn);
    // Some transaction is begun and neither committed nor rolled back: live scenes may hold
    // edits that no revision counts yet.
    [[nodiscard]] bool has_open_transactions() const { return open_transactions_ > 0; }

    // History: applying part edits, undo and redo, the saved state and step groups. Undo and
    // redo refuse while a transaction is open: its pending edits sit in the live scenes.
    void apply_edit(PartEdit& edit, svgscene::Direction direction, TouchedIds& touched);
    bool undo();
    bool redo();
    void mark_saved();
    bool begin_step_group(std::string label, StepGroupMode mode);
    bool end_step_group();
    void set_refusal(std::string text);
    bool merge_steps_since(std::size_t mark);
    bool discard_steps_since(std::size_t mark);
    // Brings a part's stored tree up to date with its live scene after `changes`.
    void sync_part_container(int index, const svgscene::ChangeSet* changes);

    // Replaces the content with the package in `bytes`; on failure the package is left empty.
    [[nodiscard]] LoadResult load(const std::string& bytes);

    // The validation of the package as it stands, run at most once per revision: loading's own
    // run serves until the package changes. `validation_runs` counts the runs made for it.
    [[nodiscard]] const std::vector<ValidationFinding>& validation();
    [[nodiscard]] std::uint64_t validation_runs() const { return validation_runs_; }
    // True when a committed, undone or redone step changed the part since the package was read
    // (added or removed it, or edited its tree), or when it is marked changed.
    [[nodiscard]] bool edited_since_load(int index) const;
    // True when the edits since loading touched the element that holds the finding (the element
    // with its Self in its part, and everything below it), or cannot be told apart from it.
    [[nodiscard]] bool edits_touch(const ValidationFinding& finding);
    // The validation as a save judges it: the Errors the file held when it was opened, and that
    // the edits since did not touch, become Warnings marked as such.
    [[nodiscard]] std::vector<ValidationFinding> findings_for_save();

    // Writing back. A save validates first when a Parsed part changed or a part was removed
    // since the last save (a removal can leave references to the removed part behind). It
    // refuses Errors that are new or whose element the edits touched; the other Errors the file
    // already held are handed back as Warnings, so that a damaged file can still be saved after
    // an edit that did not touch the damage.
    [[nodiscard]] bool needs_validation() const;
    [[nodiscard]] SerializeResult serialize() const;
    [[nodiscard]] SerializeResult serialize_checked(std::vector<ValidationFinding>* findings_out);
    [[nodiscard]] std::vector<SnapshotEntry> capture_entries(
        const std::vector<RootOverride>* overrides) const;
    [[nodiscard]] std::vector<SnapshotEntry> capture_entries_live(const std::vector<int>& parts);

    // Preview images of links (idml/package/preview/preview_images.h), changed through `txn`: the index part,
    // found or added (-1 when it cannot be had); previews copied to new link Selfs (the number
    // stored); the index part's root rewritten from a list.
    [[nodiscard]] int ensure_previews_part(PackageTransaction& txn);
    int copy_previews(PackageTransaction& txn, const std::map<std::string, std::string>& self_map);
    void write_previews_index(PackageTransaction& txn, int part,
                              const std::vector<PreviewEntry>& list);

    PartTable table;
    std::vector<std::unique_ptr<svgscene::Scene>> live_scenes;
    SelfAllocator selfs;
    PackageHistory history;
    std::vector<PackageObserver*> observers;  // not owned; told in this order
    bool in_transaction = false;
    std::uint64_t structure_generation = 0;
    std::map<std::int32_t, std::uint64_t> part_generations;
    std::uint64_t revision = 0;
    std::string commit_refusal;
    std::vector<StepGroupFrame> step_groups;  // innermost last
    std::string refusal;

private:
    friend class PackageTransaction;
    // Transactions begun and not yet committed or rolled back. Unlike in_transaction, which the
    // first commit or rollback clears, this says whether live scenes may hold pending edits.
    std::uint32_t open_transactions_ = 0;

    // The last validation and the state it describes: the revision and the structure
    // generation (whole-part changes of an open transaction move only the latter).
    struct ValidationCache {
        bool valid = false;
        std::uint64_t revision = 0;
        std::uint64_t generation = 0;
        std::vector<ValidationFinding> findings;
    };
    ValidationCache validation_cache_;
    std::uint64_t validation_runs_ = 0;
    // Per part, the ids of the nodes that committed, undone or redone steps touched since loading.
    std::map<std::int32_t, std::unordered_set<std::uint64_t>> edited_nodes_;
    void note_edited(const TouchedIds& touched);
    // Called once the table holds a freshly read package; `validated` when its report's findings
    // are a validation of exactly these parts.
    void adopt_load_findings(bool validated);

    void fill_selfs();
    void apply_step(PackageStep& step, svgscene::Direction direction);
    void tell_observers(const PackageStep& step, svgscene::Direction direction,
                        const TouchedIds& touched);
    // Makes the part's live scene equal to its stored tree again.
    void resync_live_scene(int index);
};

// Reading and probing package bytes.
[[nodiscard]] LoadResult read_package_parts(PartTable& table, const std::string& bytes);
[[nodiscard]] LoadResult probe_package(const std::string& bytes);
[[nodiscard]] std::string double_quoted(const std::string& text);
[[nodiscard]] const svgscene::Node* find_element_by_local_name(const svgscene::Node& node,
                                                               const std::string& name);
// The leading ASCII decimal digits as a number, saturating at the int maximum; 0 when none.
[[nodiscard]] int leading_number(const std::string& text);

// Parts nested deeper than this are kept verbatim (Quarantined) so that no later tree walk
// meets hostile depth.
inline constexpr std::size_t kMaxPartDepth = 256;
// Whether `root` writes back exactly `bytes`. The text goes into `scratch`, which keeps its room
// between calls, so that checking every part of a package writes into one buffer.
[[nodiscard]] bool writes_back(const svgscene::Node& root, const std::string& bytes,
                               std::string& scratch);
// What the trees of one package's XML parts may take in memory, charged while they are parsed.
// Real documents are charged 7 to 9 bytes per byte of XML, so the largest ones met (16 MB of
// XML, some 140 MB of tree) open with room to spare more than three times over; a package of
// tiny elements, charged some 60 bytes per byte, is refused as too large to open long before it
// exhausts memory.
inline constexpr std::uint64_t kMaxPartTreeBytes = std::uint64_t{512} << 20;
// True when some element lies more than `limit` levels below the root; walks without recursion.
[[nodiscard]] bool nests_deeper_than(const svgscene::Node& root, std::size_t limit);

// Writing: one part's entry, and the last shared step.
[[nodiscard]] ucf_zip::Entry part_archive_entry(const PackagePart& part, const svgscene::Node& root,
                                                bool root_given, bool defer_crc,
                                                bool* crc_pending_out);
[[nodiscard]] SerializeResult write_package_archive(const std::vector<ucf_zip::Entry>& entries);
[[nodiscard]] SerializeResult write_snapshot(const PackageSnapshot& snapshot);

}  // namespace idml
