// The package's validation, run once per revision, and the findings a save goes by: Errors the
// file already held when it was opened, in parts not edited since, do not stop a save.
#include <map>
#include <tuple>

#include "idml/package/package_scene.h"

namespace idml {

namespace {

using FindingKey = std::tuple<std::string, std::string, std::string, std::string>;

FindingKey key_of(const ValidationFinding& f) { return {f.check, f.part, f.self, f.message}; }

}  // namespace

void PackageScene::adopt_load_findings(bool validated) {
    load_generations_ = part_generations;
    validation_cache_ = ValidationCache{};
    if (!validated) return;
    validation_cache_.valid = true;
    validation_cache_.revision = revision;
    validation_cache_.generation = structure_generation;
    validation_cache_.findings = table.report.findings;
    ++validation_runs_;
}

const std::vector<ValidationFinding>& PackageScene::validation() {
    // Every change to a stored tree comes through a commit, an undo or a redo, each of which
    // moves the revision; whole-part changes move the structure generation at once.
    ValidationCache& c = validation_cache_;
    if (!c.valid || c.revision != revision || c.generation != structure_generation) {
        c.findings = validate_package(*this);
        c.revision = revision;
        c.generation = structure_generation;
        c.valid = true;
        ++validation_runs_;
    }
    return c.findings;
}

bool PackageScene::edited_since_load(int index) const {
    const PackagePart* p = part(index);
    if (!p) return false;
    if (p->changed) return true;
    auto now = part_generations.find(index);
    if (now == part_generations.end()) return false;
    auto then = load_generations_.find(index);
    return then == load_generations_.end() || then->second != now->second;
}

std::vector<ValidationFinding> PackageScene::findings_for_save() {
    std::vector<ValidationFinding> findings = validation();
    // The load's Errors, counted, so that a repeat the edits added is still new.
    std::map<FindingKey, std::size_t> inherited;
    for (const ValidationFinding& f : table.report.findings)
        if (f.severity == FindingSeverity::Error) ++inherited[key_of(f)];
    if (inherited.empty()) return findings;
    for (ValidationFinding& f : findings) {
        if (f.severity != FindingSeverity::Error) continue;
        auto it = inherited.find(key_of(f));
        if (it == inherited.end() || it->second == 0) continue;
        if (edited_since_load(table.part_index(f.part))) continue;
        --it->second;
        f.severity = FindingSeverity::Warning;
        f.message += " \xe2\x80\x94 already in the file when it was opened; saved as it was";
    }
    return findings;
}

}  // namespace idml
