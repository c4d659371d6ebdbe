// The package's reference index.
#include "idml/resources/swatch_match_references.h"

#include <unordered_set>

#include "idml/package/package_scene.h"
#include "svgscene/core/node.h"

namespace idml {

namespace {

// Walks every element below `root` without recursion (hostile nesting depth is safe).
template <typename Fn>
void walk_elements(const svgscene::Node& root, Fn&& fn) {
    std::vector<const svgscene::Node*> stack{&root};
    while (!stack.empty()) {
        const svgscene::Node* node = stack.back();
        stack.pop_back();
        if (node->is_element()) fn(*node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if (it->kind == svgscene::NodeKind::element ||
                it->kind == svgscene::NodeKind::document) {
                stack.push_back(&*it);
            }
        }
    }
}

std::vector<std::int32_t> readable_parts(const PackageScene& package,
                                         std::vector<std::string>& unreadable) {
    std::vector<std::int32_t> out;
    const PartTable& table = package.table;
    std::vector<std::int32_t> order = table.order;
    if (order.empty()) {
        for (std::size_t i = 0; i < table.parts.size(); ++i) order.push_back(std::int32_t(i));
    }
    for (const std::int32_t i : order) {
        const PackagePart* part = package.part(i);
        if (part == nullptr || part->removed) continue;
        if (part->state == PartState::Quarantined) unreadable.push_back(part->path);
        if (part->state == PartState::Parsed && package.root(i) != nullptr) out.push_back(i);
    }
    return out;
}

}  // namespace

void ReferenceIndex::rebuild(const PackageScene& package) {
    references_.clear();
    by_self_.clear();
    unreadable_.clear();
    const std::vector<std::int32_t> parts = readable_parts(package, unreadable_);
    std::unordered_set<std::string> selfs;
    for (const std::int32_t i : parts) {
        walk_elements(*package.root(i), [&](const svgscene::Node& e) {
            const std::string self = e.attr("Self");
            if (!self.empty()) selfs.insert(self);
        });
    }
    for (const std::int32_t i : parts) {
        walk_elements(*package.root(i), [&](const svgscene::Node& e) {
            for (const svgscene::Attribute& a : e.attrs) {
                if (!a.has_value || a.value.empty() || svgscene::local_name(a.name) == "Self") {
                    continue;
                }
                if (selfs.count(a.value) == 0) continue;
                by_self_[a.value].push_back(references_.size());
                references_.push_back({i, e.nid, std::string(svgscene::local_name(e.name)),
                                       a.name, a.value});
            }
        });
    }
}

std::vector<SelfReference> ReferenceIndex::references_to(const std::string& self) const {
    std::vector<SelfReference> out;
    if (self.empty()) return out;
    const auto it = by_self_.find(self);
    if (it == by_self_.end()) return out;
    for (const std::size_t at : it->second) out.push_back(references_[at]);
    return out;
}

}  // namespace idml
