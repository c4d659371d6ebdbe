#include "svgscene/frame_sync.h"

#include <cmath>
#include <unordered_map>
#include <utility>

#include "svgscene/number_text.h"
#include "svgscene/perf_scope.h"
#include "svgscene/scene.h"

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

void collect_area_texts(const Node& root, std::unordered_map<std::string, IdTarget>& ids,
                        std::vector<AreaText>& texts) {
    walk_with_parent(root, [&](const Node& n, const Node* parent) {
        if (!n.is_element()) return;
        std::string id = n.attr("id");
        if (!id.empty()) ids.try_emplace(std::move(id), IdTarget{&n, parent});
        if (n.is_area_text()) texts.push_back({&n, parent});
    });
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

bool has_area_text(const Node& root) {
    bool found = false;
    std::vector<const Node*> stack{&root};
    while (!stack.empty() && !found) {
        const Node* n = stack.back();
        stack.pop_back();
        found = n->is_area_text();
        for (const Node& c : n->children) stack.push_back(&c);
    }
    return found;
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
    if (!relevant || !has_area_text(document.root)) return;

    std::unordered_map<std::string, IdTarget> ids;
    std::vector<AreaText> texts;
    collect_area_texts(document.root, ids, texts);
    std::vector<PendingAttrWrite> pending;
    for (const AreaText& at : texts) {
        const Node& t = *at.text;
        auto it = ids.find(std::string(strip_hash(t.attr("data-ovra-area-shape"))));
        if (it == ids.end() || it->second.element->element_kind != ElementKind::rect) continue;
        const Node& f = *it->second.element;
        std::string back = f.attr("data-ovra-area-text");
        if (!back.empty() && strip_hash(back) != t.attr("id")) continue;
        if (it->second.parent != at.parent) continue;
        if (!touched.count(t.nid) && !touched.count(f.nid)) continue;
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
    std::vector<WrapEntry> entries = collect_wrap_entries(document.root);
    if (entries.empty()) return;
    std::set<std::uint64_t> touched;
    tx.change_set.collect_touched(touched);
    if (touched.empty()) return;
    std::unordered_map<std::string, std::uint64_t> ids;
    std::unordered_map<std::uint64_t, std::uint64_t> element_parent;
    collect_id_parents(document.root, ids, element_parent);
    bool removed = false;
    for (std::uint64_t id : touched) removed = removed || (id != 0 && !find_node(id));

    std::vector<std::uint64_t> affected;
    for (const WrapEntry& entry : entries) {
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
