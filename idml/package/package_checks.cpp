// The package's validation, run once per revision, and the findings a save goes by: Errors the
// file already held when it was opened, and that the edits since did not touch, do not stop a
// save.
#include <map>
#include <tuple>
#include <vector>

#include "idml/package/package_scene.h"

namespace idml {

namespace {

using FindingKey = std::tuple<std::string, std::string, std::string, std::string>;

FindingKey key_of(const ValidationFinding& f) { return {f.check, f.part, f.self, f.message}; }

}  // namespace

void PackageScene::adopt_load_findings(bool validated) {
    edited_nodes_.clear();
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
    return p && (p->changed || edited_nodes_.count(index) > 0);
}

void PackageScene::note_edited(const TouchedIds& touched) {
    for (const auto& [part, ids] : touched) edited_nodes_[part].insert(ids.begin(), ids.end());
}

bool PackageScene::edits_touch(const ValidationFinding& finding) {
    const int index = table.part_index(finding.part);
    if (!edited_since_load(index)) return false;
    const PackagePart* p = part(index);
    auto edited = edited_nodes_.find(index);
    // Changed by other means than steps, or a finding of the whole part: no element to tell by.
    if (!p || edited == edited_nodes_.end() || finding.self.empty()) return true;
    const svgscene::Node* owner = nullptr;
    std::vector<const svgscene::Node*> stack{&p->document.root};
    while (!stack.empty() && !owner) {
        const svgscene::Node* n = stack.back();
        stack.pop_back();
        if (n->is_element()) {
            const svgscene::Attribute* self = n->find_attr("Self");
            if (self && self->value == finding.self) owner = n;
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    if (!owner) return true;
    // The finding's reference sits on the owner or below it, but not inside a descendant with a
    // Self of its own: such an element owns its own references.
    stack.assign(1, owner);
    while (!stack.empty()) {
        const svgscene::Node* n = stack.back();
        stack.pop_back();
        if (edited->second.count(n->nid)) return true;
        for (const svgscene::Node& c : n->children) {
            const svgscene::Attribute* self = c.is_element() ? c.find_attr("Self") : nullptr;
            if (!self || self->value.empty()) stack.push_back(&c);
        }
    }
    return false;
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
        if (edits_touch(f)) continue;
        --it->second;
        f.severity = FindingSeverity::Warning;
        f.message += " \xe2\x80\x94 already in the file when it was opened; saved as it was";
    }
    return findings;
}

}  // namespace idml
