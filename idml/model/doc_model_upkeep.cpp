// Keeping the document model's caches in step with its package: the freshness check against the
// package's counters, part invalidation, the document-wide Self index, package steps and the
// range-context stamps by which the story layout knows whether its contexts are still valid.
#include <unordered_set>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"

namespace idml {

namespace {

void collect_subtree_ids(const svgscene::Node& top, std::unordered_set<std::uint64_t>& out) {
    std::vector<const svgscene::Node*> stack{&top};
    while (!stack.empty()) {
        const svgscene::Node* n = stack.back();
        stack.pop_back();
        if (n->nid != 0) out.insert(n->nid);
        for (const svgscene::Node& child : n->children) stack.push_back(&child);
    }
}

bool is_range_element(std::string_view local) {
    return local == "ParagraphStyleRange" || local == "CharacterStyleRange";
}

bool is_text_level_element(std::string_view local) {
    return is_range_element(local) || local == "Content" || local == "Story" ||
           local == "XmlStory";
}

}  // namespace

void DocModel::sync() {
    if (package_->structure_generation != seen_tree_generation) {
        seen_tree_generation = package_->structure_generation;
        for (const auto& [part, generation] : package_->part_generations) {
            std::uint64_t& seen = seen_part_generations[part];
            if (seen == generation) continue;
            seen = generation;
            invalidate_part(part);
        }
    }
    if (package_->revision != seen_revision) {
        seen_revision = package_->revision;
        page_table.built = false;
        report_cache.valid = false;
    }
}

void DocModel::invalidate_part(std::int32_t part) {
    if (part >= 0 && static_cast<std::size_t>(part) < part_indexed.size() &&
        part_indexed[static_cast<std::size_t>(part)] == 1) {
        unindex_part_selfs(part);
        part_indexed[static_cast<std::size_t>(part)] = 0;
    }
    self_index_dirty = true;
    part_selfs.erase(part);
    if (part >= 0 && static_cast<std::size_t>(part) < node_index.size())
        node_index[static_cast<std::size_t>(part)].reset();
    page_table.built = false;
    report_cache.valid = false;
    ++part_invalidations[part];
    const PackagePart* p = package_->part(part);
    if (!p || p->path.rfind("Stories/", 0) != 0) ++layout_generation;
}

void DocModel::refresh_self_index() {
    // Invalidations noticed while indexing would leave parts out of a clean index.
    sync();
    const std::size_t count = part_count();
    if (!self_index_dirty && count == indexed_part_count) return;
    if (part_indexed.size() < count) part_indexed.resize(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const auto part = static_cast<std::int32_t>(i);
        if (part_indexed[i] == 1 || !usable_part(part)) continue;
        build_part_selfs(part);
        index_part_selfs(part);
        part_indexed[i] = 1;
    }
    self_index_dirty = false;
    indexed_part_count = count;
}

void DocModel::build_part_selfs(std::int32_t part) {
    if (part_selfs.count(part) != 0) return;
    std::unordered_map<std::string, std::uint64_t> selfs;
    if (usable_part(part)) {
        sync();
        if (const svgscene::Node* top = package_->root(part)) {
            std::vector<const svgscene::Node*> stack{top};
            while (!stack.empty()) {
                const svgscene::Node* n = stack.back();
                stack.pop_back();
                if (n->is_element()) {
                    const svgscene::Attribute* self = n->find_attr("Self");
                    if (self && !self->value.empty()) selfs.emplace(self->value, n->nid);
                }
                for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
                    if (it->is_element()) stack.push_back(&*it);
                }
            }
        }
    }
    part_selfs[part] = std::move(selfs);
}

void DocModel::index_part_selfs(std::int32_t part) {
    auto map = part_selfs.find(part);
    if (map == part_selfs.end()) return;
    for (const auto& [self, node] : map->second) {
        const PartNodeRef place{part, node};
        auto [entry, added] = self_index.try_emplace(self);
        SelfPlaces& places = entry->second;
        if (added) {
            places.first = place;
            continue;
        }
        if (part < places.first.part) {
            places.others.insert(places.others.begin(), places.first);
            places.first = place;
            continue;
        }
        auto at = places.others.begin();
        while (at != places.others.end() && at->part < part) ++at;
        places.others.insert(at, place);
    }
}

void DocModel::unindex_part_selfs(std::int32_t part) {
    auto map = part_selfs.find(part);
    if (map == part_selfs.end()) return;
    for (const auto& [self, node] : map->second) {
        auto entry = self_index.find(self);
        if (entry == self_index.end()) continue;
        SelfPlaces& places = entry->second;
        if (places.first.part == part) {
            if (places.others.empty()) {
                self_index.erase(entry);
                continue;
            }
            places.first = places.others.front();
            places.others.erase(places.others.begin());
            continue;
        }
        for (auto at = places.others.begin(); at != places.others.end(); ++at) {
            if (at->part == part) {
                places.others.erase(at);
                break;
            }
        }
    }
}

void DocModel::on_step(const PackageStep& step, svgscene::Direction direction,
                       const TouchedIds& touched) {
    for (const auto& entry : touched) invalidate_part(entry.first);
    for (std::int32_t part : step.parts()) invalidate_part(part);
    for (const PartEdit& edit : step.edits) {
        if (edit.kind != PartEditKind::Changes) {
            floor_context_stamp = draw_context_stamp();
            continue;
        }
        if (direction != svgscene::Direction::commit ||
            !step_keeps_range_contexts(edit.part, edit.changes))
            part_context_stamps[edit.part] = draw_context_stamp();
    }
    step_revision = package_->revision;
}

bool DocModel::step_keeps_range_contexts(std::int32_t part, const svgscene::ChangeSet& changes) {
    std::vector<svgscene::ChangeDelta> deltas;
    if (!changes.for_each_delta([&](const svgscene::ChangeDelta& d) { deltas.push_back(d); }))
        return false;
    std::unordered_set<std::uint64_t> inserted;
    std::unordered_set<std::uint64_t> removed;
    for (const svgscene::ChangeDelta& d : deltas) {
        if (d.kind == svgscene::Change::insert_node) {
            if (const svgscene::Node* n = node_at(part, d.node)) collect_subtree_ids(*n, inserted);
        } else if (d.kind == svgscene::Change::remove_node && d.removed) {
            collect_subtree_ids(*d.removed, removed);
        }
    }
    auto name_now = [&](std::uint64_t id) -> std::string_view {
        const svgscene::Node* n = node_at(part, id);
        return n && n->is_element() ? svgscene::local_name(n->name) : std::string_view();
    };
    // A node taken out and put back within the change set: a range moved.
    for (std::uint64_t id : inserted) {
        if (removed.count(id) != 0 && is_range_element(name_now(id))) return false;
    }
    auto text_level = [&](std::uint64_t id) {
        return inserted.count(id) != 0 || removed.count(id) != 0 ||
               is_text_level_element(name_now(id));
    };
    for (const svgscene::ChangeDelta& d : deltas) {
        switch (d.kind) {
            case svgscene::Change::set_attribute:
            case svgscene::Change::set_ordered_attributes:
                if (inserted.count(d.node) == 0) return false;
                break;
            case svgscene::Change::insert_node:
                if (!text_level(d.new_parent) || name_now(d.node) == "Properties") return false;
                break;
            case svgscene::Change::remove_node:
                if (!d.removed || !text_level(d.old_parent)) return false;
                if (d.removed->is_element() && svgscene::local_name(d.removed->name) == "Properties")
                    return false;
                break;
            case svgscene::Change::reorder_node:
                if (!text_level(d.old_parent) || !text_level(d.new_parent) ||
                    name_now(d.node) == "Properties")
                    return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

std::uint64_t DocModel::layout_stamp(std::int32_t part) const {
    // Changes the model has not been told of yet (an open transaction) make no stamp trustworthy.
    if (step_revision != package_->revision || package_->in_transaction) return 0;
    auto own = part_context_stamps.find(part);
    const std::uint64_t stamp = own == part_context_stamps.end() ? base_context_stamp : own->second;
    return std::max(stamp, floor_context_stamp);
}

}  // namespace idml
