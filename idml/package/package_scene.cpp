// The package object: construction, part lookups, live scenes and table changes.
#include "idml/package/package_scene.h"

namespace idml {

PackageScene::PackageScene() = default;

PackageScene::PackageScene(PartTable&& prepared) : table(std::move(prepared)) {
    live_scenes.resize(table.parts.size());
    fill_selfs();
    // The table may have been changed after it was read: validate it afresh when asked.
    adopt_load_findings(false);
}

PackageScene::~PackageScene() = default;

void PackageScene::fill_selfs() {
    selfs.reset();
    for (const PackagePart& p : table.parts)
        if (p.state == PartState::Parsed) selfs.index_tree(p.document.root);
}

PackagePart* PackageScene::part(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.parts.size()) return nullptr;
    return &table.parts[static_cast<std::size_t>(index)];
}

const PackagePart* PackageScene::part(int index) const {
    return const_cast<PackageScene*>(this)->part(index);
}

int PackageScene::part_index(const std::string& path) { return table.part_index(path); }

svgscene::Scene* PackageScene::scene(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= live_scenes.size()) return nullptr;
    return live_scenes[static_cast<std::size_t>(index)].get();
}

svgscene::Scene* PackageScene::live_scene(int index) {
    PackagePart* p = part(index);
    if (!p || p->state != PartState::Parsed) return nullptr;
    if (live_scenes.size() < table.parts.size()) live_scenes.resize(table.parts.size());
    auto& slot = live_scenes[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<svgscene::Scene>(svgscene::Document(p->document));
        mark_touched(index, true);
    }
    return slot.get();
}

const svgscene::Node* PackageScene::root(int index) const {
    const PackagePart* p = part(index);
    if (!p) return nullptr;
    if (static_cast<std::size_t>(index) < live_scenes.size() && live_scenes[index])
        return &live_scenes[index]->document.root;
    return &p->document.root;
}

svgscene::Node* PackageScene::mutable_root(int index) {
    return const_cast<svgscene::Node*>(root(index));
}

svgscene::Node* PackageScene::find_node(int index, std::size_t id) {
    if (id == 0 || !part(index)) return nullptr;
    if (svgscene::Scene* s = scene(index)) return s->find_node(id);
    return part(index)->document.root.find_descendant(id);
}

std::string PackageScene::dom_version() const {
    return table.report.dom_version.empty() ? std::string("19.0") : table.report.dom_version;
}

int PackageScene::append_part(PackagePart&& p) {
    const PartKind kind = part_kind_of(p.path);
    table.parts.push_back(std::move(p));
    const auto index = static_cast<std::int32_t>(table.parts.size() - 1);
    if (kind == PartKind::Other) {
        table.order.push_back(index);
    } else {
        std::size_t at = 0;
        for (std::size_t k = table.order.size(); k > 0; --k) {
            const PackagePart& other = table.parts[static_cast<std::size_t>(table.order[k - 1])];
            if (part_kind_of(other.path) <= kind) {
                at = k;
                break;
            }
        }
        table.order.insert(table.order.begin() + static_cast<std::ptrdiff_t>(at), index);
    }
    return index;
}

void PackageScene::set_removed(int index, bool removed) {
    if (PackagePart* p = part(index)) p->removed = removed;
}

void PackageScene::mark_touched(int index, bool structural) {
    if (!structural) return;
    ++structure_generation;
    ++part_generations[index];
}

}  // namespace idml
