#pragma once
// The package's own undo history: steps made of part edits, applied backwards and forwards,
// the saved position, step groups that fold or roll back the steps of one user action, and the
// observers told of every applied step. Members of idml::PackageScene; single-threaded.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "svgscene/core/change.h"

namespace idml {

class PackageScene;

enum class PartEditKind : std::uint8_t { Changes = 0, PartAdded = 1, PartRemoved = 2, PartReplaced = 3 };

// One part-level record of a step. Moved, never copied.
struct PartEdit {
    std::int32_t part = -1;
    svgscene::ChangeSet changes;  // Changes
    std::string path;             // PartAdded, PartRemoved, PartReplaced
    std::string before;           // PartReplaced
    std::string after;            // PartReplaced
    PartEditKind kind = PartEditKind::Changes;

    PartEdit() = default;
    PartEdit(PartEdit&&) noexcept = default;
    PartEdit& operator=(PartEdit&&) noexcept = default;
};

// One committed transaction.
struct PackageStep {
    std::string label;
    std::vector<PartEdit> edits;  // in forward order

    // The distinct parts named by the edits, first seen first, leaving out -1.
    [[nodiscard]] std::vector<std::int32_t> parts() const;
};

using TouchedIds = std::map<int, std::set<std::size_t>>;

struct PackageHistory {
    std::vector<PackageStep> steps;
    std::uint64_t position = 0;  // steps applied; the rest are redo steps
    std::int32_t saved_position = 0;  // -1 when the saved state cannot be reached again
    std::vector<PackageStep> redo_stash;
    std::uint64_t stash_point = UINT64_MAX;
    std::int32_t stash_saved_position = -1;

    // Appends a committed step, stashing any redo steps it cuts off; returns the stored step.
    PackageStep* push(PackageStep&& step);
    // Folds the steps from `start` on into one; false when there was nothing to merge.
    bool merge_from(std::size_t start, const std::string& label);
    void clear();

    // The document counts as edited.
    [[nodiscard]] bool edited() const {
        return saved_position < 0 || static_cast<std::uint64_t>(saved_position) != position;
    }
};

enum class StepGroupMode : std::int32_t { Rollback = 0, KeepPartial = 1 };

struct StepGroupFrame {
    std::string label;
    StepGroupMode mode = StepGroupMode::Rollback;
    std::uint64_t mark = 0;
    bool has_refusal = false;
    std::string refusal;
};

// Told after every applied step: a commit (direction 0), an undo (1) or a redo (2), with the
// ids of the nodes touched in each affected part.
class PackageObserver {
public:
    virtual ~PackageObserver() = default;
    virtual void on_step(const PackageStep& step, svgscene::Direction direction,
                         const TouchedIds& touched) = 0;
};

// A scope that opens a step group and closes it once; borrows the package for its lifetime.
class PackageStepGroup {
public:
    PackageStepGroup(PackageScene& package, std::string label, StepGroupMode mode);
    ~PackageStepGroup();
    PackageStepGroup(const PackageStepGroup&) = delete;
    PackageStepGroup& operator=(const PackageStepGroup&) = delete;

    // Ends the group the first time; later calls answer the first result.
    bool close();
    // Records a refusal for the group while it is open.
    void refuse(std::string text);

    PackageScene* package = nullptr;
    bool result = false;

private:
    bool closed_ = false;
};

}  // namespace idml
