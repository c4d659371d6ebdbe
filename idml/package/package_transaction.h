#pragma once
// The one way to change an IDML package: a transaction that edits nodes of any number of parts
// and adds, removes or replaces whole parts, then commits all of it as one undoable step (or
// rolls it back). Commands, the write-back, the model host and preference authoring use it.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "idml/package/validation/designmap_refs.h"
#include "idml/package/package_history.h"
#include "idml/package/zip/zip_container.h"
#include "svgscene/core/node.h"
#include "svgscene/core/transaction.h"

namespace idml {

class PackageScene;

// The order in which things first happened inside a transaction: kind 0 = a part transaction
// was opened (`index` into part_order), kind 1 = a whole-part change (`index` into part_edits).
struct TransactionLogEntry {
    std::int32_t kind = 0;
    std::uint64_t index = 0;
};

// A value owned by its caller, usually on the stack; it borrows the package, which must outlive
// it. Every transaction that was begun ends in PackageScene::commit or rollback(); destroying
// one does neither. Node edits reach the parts' live scenes at once, whole-part changes the part
// table at once; the history sees nothing until the commit. Used on the package's thread only.
class PackageTransaction {
public:
    PackageTransaction() = default;
    PackageTransaction(PackageTransaction&&) noexcept = default;
    PackageTransaction& operator=(PackageTransaction&&) noexcept = default;
    PackageTransaction(const PackageTransaction&) = delete;
    PackageTransaction& operator=(const PackageTransaction&) = delete;

    // The part's scene transaction, opened on first use; null when this transaction is closed or
    // the part has no live scene (out of range, Quarantined or Binary).
    [[nodiscard]] svgscene::Transaction* part_txn(int part);

    // Node edits; each does nothing (0 where an id is answered) when part_txn is null.
    void set_attr(int part, std::size_t node, const std::string& name,
                  std::optional<std::string> value);
    void set_ordered_attrs(int part, std::size_t node, std::vector<svgscene::Attribute> attributes);
    [[nodiscard]] std::size_t insert_node(int part, std::size_t parent, std::size_t index,
                                          svgscene::Node node);
    void remove_node(int part, std::size_t node);
    void reorder_node(int part, std::size_t node, std::size_t new_parent, std::size_t index);
    // A Self value unique in the package; empty when closed.
    [[nodiscard]] std::string new_self();

    // Whole-part changes; -1 or false when refused (always when closed).
    [[nodiscard]] int create_part(int kind, const std::string& self, const std::string& body,
                                  ucf_zip::Compression compression);
    [[nodiscard]] int add_idpkg_part(const std::string& path, const std::string& xml,
                                     ucf_zip::Compression compression);
    [[nodiscard]] int add_xml_part(const std::string& path, const std::string& xml,
                                   ucf_zip::Compression compression);
    [[nodiscard]] int add_binary_part(const std::string& path, const std::string& bytes,
                                      ucf_zip::Compression compression);
    bool remove_part(int part);
    bool restore_part(int part);
    bool replace_binary_part(int part, const std::string& bytes);

    // Designmap upkeep of part creation and removal.
    bool add_designmap_reference(const std::string& path, const DesignmapReference& ref);
    bool remove_designmap_reference(const std::string& path);

    // Abandons everything this transaction did; nothing is recorded and no observer is told.
    void rollback();

    PackageScene* scene = nullptr;
    std::string label;
    bool open = false;
    std::uint64_t base_revision = 0;
    std::vector<TransactionLogEntry> log;
    std::vector<std::int32_t> part_order;
    std::vector<PartEdit> part_edits;
    std::map<int, svgscene::Transaction> part_transactions;

private:
    [[nodiscard]] bool usable() const { return scene != nullptr && open; }
    int add_part(const std::string& path, const std::string& data, bool xml,
                 ucf_zip::Compression compression);
    void record_part_edit(PartEdit&& edit);
    void clear_records();
};

// A designmap reference element `<name src="path" />`, ids 0, ready to insert.
[[nodiscard]] svgscene::Node make_designmap_reference(const std::string& name,
                                                      const std::string& path);

}  // namespace idml
