// The document model's construction, Self and node lookups, part lookups, the preference
// lookup, the recorded story results and the cache warm-up before parallel readers.
#include "idml/model/doc_model.h"

#include <algorithm>

#include "idml/package/package_scene.h"
#include "idml/package/reference_text.h"
#include "idml/package/validation/designmap_refs.h"

namespace idml {

namespace {

std::atomic<std::uint64_t> g_context_stamps{0};

}  // namespace

std::uint64_t draw_context_stamp() { return g_context_stamps.fetch_add(1) + 1; }

DocModel::DocModel(PackageScene* package) : package_(package) {
    package_->observers.push_back(this);
    serial_ = draw_context_stamp();
    base_context_stamp = draw_context_stamp();
    floor_context_stamp = base_context_stamp;
    step_revision = package_->revision;
}

DocModel::~DocModel() { package_->remove_observer(this); }

std::size_t DocModel::part_count() const { return package_->table.parts.size(); }

bool DocModel::usable_part(std::int32_t part) const {
    const PackagePart* p = package_->part(part);
    return p && !p->removed && p->state == PartState::Parsed;
}

PartNodeRef DocModel::find_self(const std::string& self) {
    if (self.empty()) return {};
    sync();
    refresh_self_index();
    auto found = self_index.find(self);
    if (found == self_index.end()) return {};
    // Copied: node_at may run sync, which may change the index under the iterator.
    const SelfPlaces places = found->second;
    auto good = [this](const PartNodeRef& place) {
        return place.part >= 0 && static_cast<std::size_t>(place.part) < part_count() &&
               usable_part(place.part) && node_at(place.part, place.node) != nullptr;
    };
    if (good(places.first)) return places.first;
    for (const PartNodeRef& place : places.others) {
        if (good(place)) return place;
    }
    return {};
}

PartNodeRef DocModel::find_self_checked(const std::string& self) {
    if (self.empty() || is_null_ref(self)) return {};
    return find_self(self);
}

svgscene::Node* DocModel::node_at(std::int32_t part, std::uint64_t id) {
    if (!usable_part(part)) return nullptr;
    sync();
    if (!package_->mutable_root(part) || id == 0) return nullptr;
    if (svgscene::Scene* live = package_->scene(part)) return live->find_node(id);
    const auto slot = static_cast<std::size_t>(part);
    if (slot >= node_index.size() || !node_index[slot]) build_node_index(part);
    const auto& index = *node_index[slot];
    auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

void DocModel::build_node_index(std::int32_t part) {
    if (part < 0) return;
    const auto slot = static_cast<std::size_t>(part);
    if (node_index.size() < slot + 1) node_index.resize(slot + 1);
    auto index = std::make_unique<std::unordered_map<std::uint64_t, svgscene::Node*>>();
    if (svgscene::Node* top = parsed_root(part)) {
        // Pre-order without recursion; children pushed in reverse so the first comes first.
        std::vector<svgscene::Node*> stack{top};
        while (!stack.empty()) {
            svgscene::Node* n = stack.back();
            stack.pop_back();
            if (n->kind != svgscene::NodeKind::document && n->nid != 0) index->emplace(n->nid, n);
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                stack.push_back(&*it);
        }
    }
    node_index[slot] = std::move(index);
}

PageItemModel DocModel::item_by_self(const std::string& self) {
    if (self.empty() || is_null_ref(self)) return {};
    const PartNodeRef ref = find_self(self);
    if (ref.part < 0 || ref.node == 0) return {};
    return {this, ref.part, ref.node};
}

svgscene::Node* DocModel::root(std::int32_t part) {
    sync();
    return package_->mutable_root(part);
}

svgscene::Node* DocModel::parsed_root(std::int32_t part) {
    if (!usable_part(part)) return nullptr;
    return root(part);
}

svgscene::Node* DocModel::part_root_element(std::int32_t part) {
    if (part < 0 || !usable_part(part)) return nullptr;
    return const_cast<svgscene::Node*>(svgscene::Node::first_element_child(root(part)));
}

std::int32_t DocModel::graphic_part() { return package_->part_index("Resources/Graphic.xml"); }
std::int32_t DocModel::fonts_part() { return package_->part_index("Resources/Fonts.xml"); }
std::int32_t DocModel::styles_part() { return package_->part_index("Resources/Styles.xml"); }
std::int32_t DocModel::preferences_part() {
    return package_->part_index("Resources/Preferences.xml");
}

const svgscene::Node* DocModel::preference(const std::string& local_name) {
    const std::int32_t part = preferences_part();
    if (!usable_part(part)) return nullptr;
    const svgscene::Node* top = svgscene::Node::first_element_child(root(part));
    return top ? find_descendant_by_local_name(*top, local_name) : nullptr;
}

bool DocModel::story_overset(const std::string& story_self) const {
    auto found = overset_by_story.find(story_self);
    return found != overset_by_story.end() && found->second;
}

std::uint64_t DocModel::story_overset_bytes(const std::string& story_self) const {
    auto found = overset_bytes_by_story.find(story_self);
    return found == overset_bytes_by_story.end() ? 0 : found->second;
}

bool DocModel::has_story_layout(const std::string& story_self) const {
    return overset_by_story.count(story_self) != 0;
}

void DocModel::record_story_overset(const std::string& story_self, bool overset,
                                    std::uint64_t bytes) {
    if (story_self.empty()) return;
    overset_by_story[story_self] = overset;
    if (!overset || bytes == 0)
        overset_bytes_by_story.erase(story_self);
    else
        overset_bytes_by_story[story_self] = bytes;
}

void DocModel::warm_caches() {
    sync();
    (void)package_->part_index("");
    refresh_self_index();
    if (node_index.size() < part_count()) node_index.resize(part_count());
    for (std::size_t i = 0; i < part_count(); ++i) {
        const auto part = static_cast<std::int32_t>(i);
        if (!usable_part(part)) continue;
        build_part_selfs(part);
        (void)node_at(part, ~std::uint64_t{0});
    }
    build_page_table();
    ensure_story_frame_index();
}

}  // namespace idml
