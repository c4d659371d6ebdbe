#include "svgscene/geometry/clip_geometry.h"

#include "svgscene/geometry/element_outline.h"

namespace svgscene {

namespace {

constexpr int kClipRuleDepth = 200;
constexpr int kSubtreeBoxDepth = 64;
constexpr int kClipGeometryDepth = 40;

bool is_shape_kind(ElementKind k) {
    switch (k) {
        case ElementKind::path:
        case ElementKind::rect:
        case ElementKind::circle:
        case ElementKind::ellipse:
        case ElementKind::line:
        case ElementKind::polyline:
        case ElementKind::polygon: return true;
        default: return false;
    }
}

bool search_inherited_rule(const Node& root, const Node& node) {
    if (&root == &node) return false;
    bool out = false;
    return find_inherited_clip_rule(root, node, false, &out, 0) ? out : false;
}

}  // namespace

std::string parse_url_ref(const std::string& text) {
    auto trim = [](const std::string& s, const char* set) {
        const std::size_t b = s.find_first_not_of(set);
        if (b == std::string::npos) return std::string();
        return s.substr(b, s.find_last_not_of(set) - b + 1);
    };
    const std::string t = trim(text, " \t\r\n");
    if (t.size() < 6 || t.compare(0, 4, "url(") != 0 || t.back() != ')') return {};
    const std::string inner = trim(t.substr(4, t.size() - 5), " \t\r\n'\"");
    if (inner.empty() || inner[0] != '#') return {};
    return inner.substr(1);
}

bool read_clip_rule(const Node& node, bool& even_odd) {
    const std::string v = style_property(node, "clip-rule");
    if (v == "evenodd") {
        even_odd = true;
        return true;
    }
    if (v == "nonzero") {
        even_odd = false;
        return true;
    }
    return false;
}

bool find_inherited_clip_rule(const Node& from, const Node& target, bool rule, bool* out,
                              int depth) {
    if (&from == &target) {
        if (out) *out = rule;
        return true;
    }
    if (depth >= kClipRuleDepth) return false;
    if (from.is_element()) (void)read_clip_rule(from, rule);
    for (const Node& child : from.children) {
        if (find_inherited_clip_rule(child, target, rule, out, depth + 1)) return true;
    }
    return false;
}

void fill_clip_rule_cache(const Node& node, bool rule, int depth, ElementIndex& index,
                          std::size_t& remaining) {
    if (remaining == 0 || depth > kClipRuleDepth) return;
    if (node.is_element()) {
        if (node.element_kind == ElementKind::clip_path) {
            auto it = index.ids.find(node.attr("id"));
            if (it != index.ids.end() && it->second == &node) {
                index.clip_rules[&node] = rule;
                if (--remaining == 0) return;
            }
        }
        (void)read_clip_rule(node, rule);
    }
    for (const Node& child : node.children) {
        fill_clip_rule_cache(child, rule, depth + 1, index, remaining);
        if (remaining == 0) return;
    }
}

bool inherited_clip_rule(const Node& root, const Node& node, ElementIndex* index) {
    if (!index) return search_inherited_rule(root, node);
    auto hit = index->clip_rules.find(&node);
    if (hit != index->clip_rules.end()) return hit->second;
    if (!index->clip_rules_filled) {
        const std::string id = node.attr("id");
        auto own = id.empty() ? index->ids.end() : index->ids.find(id);
        if (own != index->ids.end() && own->second == &node) {
            std::size_t clips = 0;
            for (const auto& [key, el] : index->ids)
                if (el->element_kind == ElementKind::clip_path) ++clips;
            if (clips > 0) {
                index->clip_rules_filled = true;
                fill_clip_rule_cache(root, false, 0, *index, clips);
                hit = index->clip_rules.find(&node);
                if (hit != index->clip_rules.end()) return hit->second;
            }
        }
    }
    const bool rule = search_inherited_rule(root, node);
    index->clip_rules[&node] = rule;
    return rule;
}

const Node* clip_path_element(const Node& root, const Node& node, const ElementIndex* index) {
    if (!node.is_element()) return nullptr;
    const Attribute* a = node.find_attr("clip-path");
    if (!a || !a->has_value) return nullptr;
    const std::string id = parse_url_ref(a->value);
    if (id.empty()) return nullptr;
    const Node* el = nullptr;
    if (index) {
        auto it = index->ids.find(id);
        if (it != index->ids.end()) el = it->second;
    } else {
        el = find_element_by_id(root, id);
    }
    return el && el->is_element() && el->element_kind == ElementKind::clip_path ? el : nullptr;
}

bool clip_units_matrix(const Node& root, const Node& target, const Node& clip,
                       const ElementIndex* index, Mat3& out) {
    out = Mat3{};
    if (trim_lower(clip.attr("clipPathUnits")) != "objectboundingbox") return true;
    Rect b;
    collect_subtree_bbox(root, target, Mat3{}, b, index, 0);
    if (b.is_empty()) return false;
    double w = b.right - b.left, h = b.bottom - b.top;
    if (!(w > 0)) w = 1;
    if (!(h > 0)) h = 1;
    out = Mat3{w, 0, 0, h, b.left, b.top};
    return true;
}

void collect_subtree_bbox(const Node& root, const Node& node, const Mat3& m, Rect& out,
                          const ElementIndex* index, int depth, UseWalkState* state) {
    UseWalkState local;
    if (!state) state = &local;
    if (depth > kSubtreeBoxDepth || !node.is_element() || !state->visit()) return;
    if (node.element_kind == ElementKind::use) {
        (void)visit_use_content(root, node, m, index, *state, [&](const Node& n, const Mat3& mm) {
            collect_subtree_bbox(root, n, mm, out, index, depth + 1, state);
        });
        return;
    }
    const Path outline = shape_path(node);
    if (!outline.empty()) {
        out.unite(m.map_rect(outline.bounds()));
    } else {
        Rect text;
        if (text_bounds(root, node, text) && !text.is_empty()) {
            out.unite(m.map_rect(text));
            return;
        }
    }
    for (const Node& child : node.children) {
        if (child.is_element())
            collect_subtree_bbox(root, child, Mat3::concat(m, local_transform(child)), out, index,
                                 depth + 1, state);
    }
}

void collect_clip_geometry(const Node& root, const Node& node, const Mat3& m,
                           const ElementIndex* index, Rect& box, std::vector<Path>* paths,
                           std::vector<bool>* rules, bool rule, int depth, UseWalkState* state) {
    UseWalkState local;
    if (!state) state = &local;
    if (depth > kClipGeometryDepth || !node.is_element() || !state->visit()) return;
    (void)read_clip_rule(node, rule);
    if (node.element_kind == ElementKind::use) {
        (void)visit_use_content(root, node, m, index, *state, [&](const Node& n, const Mat3& mm) {
            collect_clip_geometry(root, n, mm, index, box, paths, rules, rule, depth + 1, state);
        });
        return;
    }
    if (is_shape_kind(node.element_kind)) {
        Path outline = shape_path(node);
        if (!outline.empty()) {
            const Rect b = m.map_rect(outline.bounds());
            if (!b.is_empty()) {
                box.unite(b);
                if (paths) {
                    outline.transform(m, 0.01);
                    paths->push_back(std::move(outline));
                    if (rules) rules->push_back(rule);
                }
            }
        }
    }
    for (const Node& child : node.children) {
        if (child.is_element())
            collect_clip_geometry(root, child, Mat3::concat(m, local_transform(child)), index, box,
                                  paths, rules, rule, depth + 1, state);
    }
}

bool resolve_clip(const Node& root, const Node& node, const Mat3& m, Rect* box,
                  std::vector<Path>* paths, ElementIndex* index, std::vector<bool>* rules) {
    if (box) *box = Rect{};
    if (paths) paths->clear();
    if (rules) rules->clear();
    const Node* clip = clip_path_element(root, node, index);
    if (!clip) return false;
    Mat3 units;
    if (!clip_units_matrix(root, node, *clip, index, units)) return false;
    const bool start_rule = rules ? inherited_clip_rule(root, *clip, index) : false;
    Rect collected;
    std::vector<Path> found_paths;
    std::vector<bool> found_rules;
    collect_clip_geometry(root, *clip, Mat3::concat(Mat3::concat(m, units), local_transform(*clip)),
                          index, collected, paths ? &found_paths : nullptr,
                          rules ? &found_rules : nullptr, start_rule, 0);
    if (collected.is_empty()) return false;
    if (box) *box = collected;
    if (paths) *paths = std::move(found_paths);
    if (rules) *rules = std::move(found_rules);
    return true;
}

Rect clip_rect_for_node(const Node& root, const Node& node, const Mat3& m, const Rect& clip) {
    Rect box;
    if (resolve_clip(root, node, m, &box, nullptr, nullptr, nullptr))
        return combine_clip_rects(clip, box);
    return clip;
}

}  // namespace svgscene
