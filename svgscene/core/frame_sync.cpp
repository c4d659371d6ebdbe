#include "svgscene/core/frame_sync.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "svgscene/core/change_records.h"
#include "svgscene/core/frame_sync_cache.h"
#include "svgscene/core/number_text.h"
#include "svgscene/core/perf_scope.h"
#include "svgscene/core/scene.h"

namespace svgscene {

namespace {

// Ends a trace scope on every way out of a check.
struct ScopedTrace {
    PerfScope scope;
    explicit ScopedTrace(const char* label) { scope.begin(label, nullptr); }
    ~ScopedTrace() { scope.end(); }
};

struct AreaText {
    const Node* text;
    const Node* parent;
};

struct IdTarget {
    const Node* element;
    const Node* parent;
};

// Pre-order walk carrying each node's parent; no recursion.
template <class Fn>
void walk_with_parent(const Node& root, Fn&& fn) {
    std::vector<std::pair<const Node*, const Node*>> stack{{&root, nullptr}};
    while (!stack.empty()) {
        auto [node, parent] = stack.back();
        stack.pop_back();
        fn(*node, parent);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            stack.emplace_back(&*it, node);
        }
    }
}

void collect_area_texts(const Node& root, FrameSyncCache& cache) {
    std::unordered_map<std::string, IdTarget> ids;
    std::vector<AreaText> texts;
    walk_with_parent(root, [&](const Node& n, const Node* parent) {
        if (!n.is_element()) return;
        std::string id = n.attr("id");
        if (!id.empty()) ids.try_emplace(std::move(id), IdTarget{&n, parent});
        if (n.is_area_text()) texts.push_back({&n, parent});
    });
    for (const AreaText& at : texts) {
        const Node* frame = nullptr;
        const Node* frame_parent = nullptr;
        auto it = ids.find(std::string(strip_hash(at.text->attr("data-ovra-area-shape"))));
        if (it != ids.end() && it->second.element->element_kind == ElementKind::rect) {
            frame = it->second.element;
            frame_parent = it->second.parent;
        }
        std::size_t index = cache.area_pairs.size();
        cache.area_pairs.push_back({at.text, at.parent, frame, frame_parent});
        cache.area_by_node[at.text->nid].push_back(index);
        if (frame && frame->nid != at.text->nid) cache.area_by_node[frame->nid].push_back(index);
    }
}

std::vector<WrapEntry> collect_wrap_entries(const Node& root) {
    std::vector<WrapEntry> entries;
    root.for_each_element([&](const Node& n) {
        if (!n.is_wrap_text()) return;
        WrapEntry entry{n.nid, {}};
        std::string list = n.attr("data-ovra-wrap-targets");
        std::size_t pos = 0;
        while (pos <= list.size()) {
            std::size_t end = list.find_first_of(" ,\t\n", pos);
            if (end == std::string::npos) end = list.size();
            std::string_view piece = strip_hash(std::string_view(list).substr(pos, end - pos));
            if (!piece.empty()) entry.targets.emplace_back(piece);
            pos = end + 1;
        }
        if (!entry.targets.empty()) entries.push_back(std::move(entry));
    });
    return entries;
}

void collect_id_parents(const Node& root, std::unordered_map<std::string, std::uint64_t>& ids,
                        std::unordered_map<std::uint64_t, std::uint64_t>& element_parent) {
    // Each stack entry carries the id of the nearest element above it.
    std::vector<std::pair<const Node*, std::uint64_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [n, above] = stack.back();
        stack.pop_back();
        std::uint64_t pass_down = above;
        if (n->is_element()) {
            std::string id = n->attr("id");
            if (!id.empty()) ids.try_emplace(std::move(id), n->nid);
            element_parent[n->nid] = above;
            pass_down = n->nid;
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            stack.emplace_back(&*it, pass_down);
        }
    }
}

}  // namespace

AreaWrapReflowHook& area_wrap_reflow_hook() {
    static AreaWrapReflowHook hook;  // initialised thread-safely on first use
    return hook;
}

void install_area_wrap_reflow_hook(AreaWrapReflowHook hook) {
    area_wrap_reflow_hook() = std::move(hook);
}

std::string_view strip_hash(std::string_view reference) {
    if (!reference.empty() && reference.front() == '#') reference.remove_prefix(1);
    return reference;
}

void queue_number_attr(const Node& frame, std::vector<PendingAttrWrite>& pending,
                       std::string_view name, double target) {
    if (const Attribute* a = frame.find_attr(name)) {
        double current = 0;
        if (read_leading_number(a->value, current) == 0) current = 0;
        if (std::fabs(current - target) <= 1e-6) return;
    }
    pending.push_back({frame.nid, std::string(name), format_number_2dp(target)});
}

bool is_frame_input_attribute(std::string_view local) {
    return local == "id" || local == "data-ovra-area" || local == "data-ovra-area-shape" ||
           local == "data-ovra-area-text" || local == "data-ovra-wrap-targets";
}

bool changes_frame_inputs(const Change& change) {
    std::vector<const Change*> stack{&change};
    while (!stack.empty()) {
        const Change* c = stack.back();
        stack.pop_back();
        switch (c->kind()) {
            case Change::set_attribute:
                if (is_frame_input_attribute(static_cast<const SetAttrChange*>(c)->name)) {
                    return true;
                }
                break;
            case Change::change_set:
                for (const auto& inner : static_cast<const ChangeSet*>(c)->changes) {
                    stack.push_back(inner.get());
                }
                break;
            default:
                return true;  // structural and whole-vector records, and unknown ones
        }
    }
    return false;
}

FrameSyncCache& Scene::frame_cache() {
    if (!frame_cache_ || frame_cache_->generation != frame_inputs_generation_) {
        frame_cache_ = std::make_unique<FrameSyncCache>();
        frame_cache_->generation = frame_inputs_generation_;
    }
    return *frame_cache_;
}

void Scene::net_area_frame_pairs(Transaction& tx) {
    ScopedTrace trace("commit: area-frame pair net");
    std::set<std::uint64_t> touched;
    tx.change_set.collect_touched(touched);
    bool relevant = false;
    for (std::uint64_t id : touched) {
        const Node* n = find_node(id);
        if (n && n->is_element() &&
            (n->find_attr("data-ovra-area-shape") || n->element_kind == ElementKind::rect)) {
            relevant = true;
            break;
        }
    }
    if (!relevant) return;
    FrameSyncCache& cache = frame_cache();
    if (!cache.area_built) {
        collect_area_texts(document.root, cache);
        cache.area_built = true;
    }
    if (cache.area_pairs.empty()) return;

    // Only pairs whose text or frame was touched can need a write; visit them in document order.
    std::vector<std::size_t> candidates;
    for (std::uint64_t id : touched) {
        auto it = cache.area_by_node.find(id);
        if (it != cache.area_by_node.end()) {
            candidates.insert(candidates.end(), it->second.begin(), it->second.end());
        }
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    std::vector<PendingAttrWrite> pending;
    for (std::size_t index : candidates) {
        const FrameSyncCache::AreaPair& pair = cache.area_pairs[index];
        if (!pair.frame) continue;
        const Node& t = *pair.text;
        const Node& f = *pair.frame;
        std::string back = f.attr("data-ovra-area-text");
        if (!back.empty() && strip_hash(back) != t.attr("id")) continue;
        if (pair.frame_parent != pair.parent) continue;
        AttrValue area = t.attr_opt("data-ovra-area");
        if (!area.present) continue;
        double w = 0, h = 0;
        std::size_t used = read_leading_number(area.value, w);
        if (used == 0 || used >= area.value.size() || area.value[used] != ',') continue;
        if (read_leading_number(std::string_view(area.value).substr(used + 1), h) == 0) continue;
        if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) continue;
        double x = t.attr_number("x", 0) + 0.5;
        double y = t.attr_number("y", 0) + 0.5;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        queue_number_attr(f, pending, "x", x);
        queue_number_attr(f, pending, "y", y);
        queue_number_attr(f, pending, "width", std::max(w - 1, 1.0));
        queue_number_attr(f, pending, "height", std::max(h - 1, 1.0));
        AttrValue tt = t.attr_opt("transform");
        AttrValue ft = f.attr_opt("transform");
        if (tt.present != ft.present || (tt.present && tt.value != ft.value)) {
            std::optional<std::string> value;
            if (tt.present) value = tt.value;
            pending.push_back({f.nid, "transform", std::move(value)});
        }
    }
    for (PendingAttrWrite& w : pending) tx.set_attr(w.node, w.name, std::move(w.value));
}

void Scene::net_text_wraps(Transaction& tx) {
    AreaWrapReflowHook& hook = area_wrap_reflow_hook();
    if (!hook) return;
    ScopedTrace trace("commit: text-wrap net");
    FrameSyncCache& cache = frame_cache();
    if (!cache.wrap_built) {
        cache.wrap_entries = collect_wrap_entries(document.root);
        if (!cache.wrap_entries.empty()) {
            collect_id_parents(document.root, cache.wrap_ids, cache.element_parent);
        }
        cache.wrap_built = true;
    }
    if (cache.wrap_entries.empty()) return;
    std::set<std::uint64_t> touched;
    tx.change_set.collect_touched(touched);
    if (touched.empty()) return;
    const auto& ids = cache.wrap_ids;
    const auto& element_parent = cache.element_parent;
    bool removed = false;
    for (std::uint64_t id : touched) removed = removed || (id != 0 && !find_node(id));

    std::vector<std::uint64_t> affected;
    for (const WrapEntry& entry : cache.wrap_entries) {
        bool hit = false;
        for (const std::string& target : entry.targets) {
            auto it = ids.find(target);
            if (it == ids.end()) {
                hit = removed;
            } else {
                // The target counts when it or any element above it was touched; the walk is
                // bounded by the tree's element count in case of repeated ids.
                std::uint64_t at = it->second;
                for (std::size_t steps = 0; at != 0 && !hit && steps <= element_parent.size();
                     ++steps) {
                    hit = touched.count(at) != 0;
                    auto up = element_parent.find(at);
                    at = up == element_parent.end() ? 0 : up->second;
                }
            }
            if (hit) break;
        }
        if (hit) affected.push_back(entry.text);
    }
    for (std::uint64_t text : affected) hook(*this, tx, text);
}

}  // namespace svgscene
