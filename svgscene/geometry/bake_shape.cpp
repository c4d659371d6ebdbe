#include "svgscene/geometry/bake_shape.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "svgscene/core/ascii_class.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/geometry_numbers.h"
#include "svgscene/core/number_text.h"
#include "svgscene/geometry/path_commands.h"
#include "svgscene/geometry/path_data.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {

namespace {

bool has_value(const Node& node, const char* name) {
    const Attribute* a = node.find_attr(name);
    return a && a->has_value;
}

void set_number(Transaction& txn, std::uint64_t nid, const char* name, double v) {
    txn.set_attr(nid, name, format_number(v));
}

// Rewrites `points` with every pair mapped, one space after each pair; false (nothing written)
// when the attribute holds no pair.
template <class Map>
bool rewrite_points(Transaction& txn, const Node& node, Map&& map) {
    const std::vector<Point> pts = parse_points(node.attr("points"));
    if (pts.empty()) return false;
    std::string out;
    for (const Point& p : pts) {
        const Point q = map(p);
        out += format_number(q.x) + "," + format_number(q.y) + " ";
    }
    txn.set_attr(node.nid, "points", out);
    return true;
}

// Writes a moved position. A missing coordinate reads as 0 and is written, so the element
// really moves (as a resize does); a coordinate list on a text or tspan moves every entry
// instead of collapsing into its first number.
void offset_position(Transaction& txn, const Node& node, std::uint64_t nid, const char* name,
                     double delta) {
    if (!has_value(node, name)) {
        set_number(txn, nid, name, delta);
        return;
    }
    const std::string value = node.attr(name);
    const bool glyph_positions =
        node.element_kind == ElementKind::text || node.element_kind == ElementKind::tspan;
    if (glyph_positions && !is_single_number(value)) {
        const std::vector<double> list = parse_numbers(value);
        if (list.size() >= 2) {
            std::string out;
            for (double v : list) {
                if (!out.empty()) out += ' ';
                out += format_number(v + delta);
            }
            txn.set_attr(nid, name, out);
            return;
        }
    }
    offset_number_attr(txn, node, nid, name, delta);
}

// Groups nested deeper than this are declined rather than walked further.
constexpr int kMaxGroupDepth = 256;

// Eligibility, the group rule and the per-element step shared by resize and move.
void bake_node(const Node& root, std::uint64_t nid, BakeResult& result,
               const std::function<void(const Node&, BakeResult&)>& leaf, int depth = 0) {
    const Node* node = root.find_descendant(nid);
    if (!node || !node->is_element() || is_idml_item(*node) || depth > kMaxGroupDepth ||
        uses_clip_or_mask(root, *node)) {
        result.declined.push_back(nid);
        return;
    }
    if (node->element_kind != ElementKind::g) {
        leaf(*node, result);
        return;
    }
    std::vector<std::uint64_t> children;
    for (const Node& c : node->children)
        if (c.is_element()) children.push_back(c.nid);
    const std::size_t baked_before = result.baked.size();
    for (std::uint64_t child : children) bake_node(root, child, result, leaf, depth + 1);
    if (result.baked.size() == baked_before) result.declined.push_back(nid);
}

void resize_leaf(const Node& root, Transaction& txn, const Node& node, const Mat3& M,
                 BakeResult& result) {
    const std::uint64_t nid = node.nid;
    if (!node_world_matrix(root, nid).is_identity() || node.find_attr("transform")) {
        result.declined.push_back(nid);
        return;
    }
    auto n = [&](const char* name) { return node.attr_number(name, 0); };
    auto put_point = [&](const char* xn, const char* yn) {
        const Point p = M.map({n(xn), n(yn)});
        set_number(txn, nid, xn, p.x);
        set_number(txn, nid, yn, p.y);
    };
    switch (node.element_kind) {
        case ElementKind::rect:
        case ElementKind::image: {
            const double x = n("x"), y = n("y"), w = n("width"), h = n("height");
            const bool has_w = node.find_attr("width") != nullptr;
            const bool has_h = node.find_attr("height") != nullptr;
            set_number(txn, nid, "x", M.a * x + M.c * y + M.e + std::min(M.a * w, 0.0));
            set_number(txn, nid, "y", M.b * x + M.d * y + M.f + std::min(M.d * h, 0.0));
            if (has_w) set_number(txn, nid, "width", std::fabs(M.a * w));
            if (has_h) set_number(txn, nid, "height", std::fabs(M.d * h));
            break;
        }
        case ElementKind::circle: {
            const double r = n("r");
            put_point("cx", "cy");
            const double m = std::min(r * M.d, r * M.a);
            if (m != 0) set_number(txn, nid, "r", std::fabs(m));
            break;
        }
        case ElementKind::ellipse: {
            const double rx = n("rx"), ry = n("ry");
            const bool has_rx = node.find_attr("rx") != nullptr;
            const bool has_ry = node.find_attr("ry") != nullptr;
            put_point("cx", "cy");
            if (has_rx) set_number(txn, nid, "rx", std::fabs(rx * M.a));
            if (has_ry) set_number(txn, nid, "ry", std::fabs(ry * M.d));
            break;
        }
        case ElementKind::line:
            put_point("x1", "y1");
            put_point("x2", "y2");
            break;
        case ElementKind::polyline:
        case ElementKind::polygon:
            if (!rewrite_points(txn, node, [&](Point p) { return M.map(p); })) {
                result.declined.push_back(nid);
                return;
            }
            break;
        case ElementKind::path: {
            const std::string d = map_path_data(node_d(node), M);
            if (d.empty()) {
                result.declined.push_back(nid);
                return;
            }
            txn.set_attr(nid, "d", d);
            break;
        }
        default: result.declined.push_back(nid); return;
    }
    result.baked.push_back(nid);
}

// A world offset in the element's own coordinates, inside its own transform.
Point local_offset(const Node& root, std::uint64_t nid, const Point& delta) {
    const Mat3 L = Mat3::linear_inverse(node_world_matrix(root, nid));
    return {L.a * delta.x + L.c * delta.y, L.b * delta.x + L.d * delta.y};
}

// A tspan without an x (or y) sits at the current text position, where the text before it
// ends. Writing a number there would pin it and take it out of the text flow, so a move along
// such an axis can only be made by moving the text itself.
bool tspan_needs_its_text(const Node& root, const Node& tspan, const Point& delta) {
    const Point d = local_offset(root, tspan.nid, delta);
    return (d.x != 0 && !has_value(tspan, "x")) || (d.y != 0 && !has_value(tspan, "y"));
}

// The text that positions a tspan; null when none does or when a textPath lies between them
// (its glyphs follow the path, so moving the text's x and y does not move them as a whole).
const Node* positioning_text(const Node& root, std::uint64_t tspan) {
    std::vector<const Node*> chain;
    if (!path_to(root, tspan, chain)) return nullptr;
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        const Node* n = chain[i];
        if (n->element_kind == ElementKind::text) return n;
        if (local_name(n->name) == "textPath") return nullptr;
    }
    return nullptr;
}

void move_leaf(const Node& root, Transaction& txn, const Node& node, const Point& delta,
               BakeResult& result) {
    const std::uint64_t nid = node.nid;
    const Point local = local_offset(root, nid, delta);
    const double dx = local.x;
    const double dy = local.y;
    auto keep = [&](const char* name) { offset_number_attr(txn, node, nid, name, 0); };
    auto move_point = [&](const char* xn, const char* yn) {
        offset_position(txn, node, nid, xn, dx);
        offset_position(txn, node, nid, yn, dy);
    };
    switch (node.element_kind) {
        case ElementKind::path: {
            const std::string d = translate_path_data(node_d(node), dx, dy);
            if (d.empty()) {
                result.declined.push_back(nid);
                return;
            }
            txn.set_attr(nid, "d", d);
            break;
        }
        case ElementKind::rect:
        case ElementKind::image:
            move_point("x", "y");
            keep("width");
            keep("height");
            break;
        case ElementKind::circle:
        case ElementKind::ellipse:
            move_point("cx", "cy");
            if (node.element_kind == ElementKind::circle) {
                keep("r");
            } else {
                keep("rx");
                keep("ry");
            }
            break;
        case ElementKind::line:
            move_point("x1", "y1");
            move_point("x2", "y2");
            break;
        case ElementKind::polyline:
        case ElementKind::polygon:
            if (!rewrite_points(txn, node, [&](Point p) { return Point{p.x + dx, p.y + dy}; })) {
                result.declined.push_back(nid);
                return;
            }
            break;
        case ElementKind::text:
            move_point("x", "y");
            shift_tspans(txn, node, dx, dy);
            break;
        case ElementKind::tspan:
            // Only the coordinates it sets; a missing one stays the current text position.
            if (has_value(node, "x")) offset_position(txn, node, nid, "x", dx);
            if (has_value(node, "y")) offset_position(txn, node, nid, "y", dy);
            break;
        case ElementKind::use:
            move_point("x", "y");
            break;
        default: result.declined.push_back(nid); return;
    }
    result.baked.push_back(nid);
}

}  // namespace

std::string node_d_text(const Node& node) { return node.attr("d"); }

bool is_idml_item(const Node& node) {
    return node.find_attr("data-idml-self") || node.find_attr("data-idml-master-self");
}

std::string url_ref_id(const std::string& value) {
    if (value.size() < 4) return {};
    std::size_t p = value.find("url(");
    if (p == std::string::npos) return {};
    p += 4;
    while (p < value.size() && is_c_space(value[p])) ++p;
    if (p < value.size() && (value[p] == '"' || value[p] == '\'')) ++p;
    if (p >= value.size() || value[p] != '#') return {};
    const std::size_t b = ++p;
    while (p < value.size() && value[p] != ')' && value[p] != '"' && value[p] != '\'' &&
           !is_c_space(value[p]))
        ++p;
    return value.substr(b, p - b);
}

bool uses_clip_or_mask(const Node& root, const Node& node) {
    std::vector<const Node*> stack{&node};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!n->is_element()) continue;
        for (const char* name : {"clip-path", "mask"}) {
            const std::string id = url_ref_id(n->attr(name));
            if (!id.empty() && find_element_by_id(root, id)) return true;
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    return false;
}

bool is_single_number(const std::string& text) {
    std::size_t p = 0;
    while (p < text.size() && (is_c_space(text[p]) || text[p] == ',')) ++p;
    double v = 0;
    const std::size_t taken = read_leading_number(std::string_view(text).substr(p), v);
    if (taken == 0) return false;
    for (p += taken; p < text.size(); ++p)
        if (!is_c_space(text[p]) && text[p] != ',') return false;
    return true;
}

const Node* find_parent_of(const Node& from, std::uint64_t nid) {
    std::vector<const Node*> stack{&from};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (const Node& c : n->children)
            if (c.nid == nid) return n;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    return nullptr;
}

void offset_number_attr(Transaction& txn, const Node& element, std::uint64_t nid,
                        const char* name, double delta) {
    if (!has_value(element, name)) return;
    set_number(txn, nid, name, element.attr_number(name, 0) + delta);
}

void shift_tspans(Transaction& txn, const Node& text, double dx, double dy) {
    // Collect first: the walk must not depend on nodes that the writes touch.
    std::vector<const Node*> tspans;
    std::vector<const Node*> stack{&text};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            if (!it->is_element()) continue;
            if (it->element_kind != ElementKind::tspan && local_name(it->name) != "tspan") continue;
            stack.push_back(&*it);
        }
        if (n != &text) tspans.push_back(n);
    }
    for (const Node* t : tspans) {
        for (auto [name, d] : {std::pair<const char*, double>{"x", dx}, {"y", dy}}) {
            if (has_value(*t, name) && is_single_number(t->attr(name)))
                set_number(txn, t->nid, name, t->attr_number(name, 0) + d);
        }
    }
}

BakeResult bake_shape_transform(const Node& root, Transaction& txn, std::uint64_t nid, double sx,
                                double sy, double px, double py) {
    const Mat3 M = Mat3::concat(Mat3::concat(Mat3::translate(px, py), Mat3::scale(sx, sy)),
                                Mat3::translate(-px, -py));
    BakeResult result;
    bake_node(root, nid, result, [&](const Node& node, BakeResult& r) {
        resize_leaf(root, txn, node, M, r);
    });
    return result;
}

BakeResult bake_translation(const Node& root, Transaction& txn, std::uint64_t nid,
                            const Point& delta) {
    BakeResult result;
    std::function<void(const Node&, BakeResult&)> leaf = [&](const Node& node, BakeResult& r) {
        if (node.element_kind == ElementKind::tspan && tspan_needs_its_text(root, node, delta)) {
            if (const Node* text = positioning_text(root, node.nid)) {
                bake_node(root, text->nid, r, leaf);
            } else {
                r.declined.push_back(node.nid);
            }
            return;
        }
        move_leaf(root, txn, node, delta, r);
    };
    bake_node(root, nid, result, leaf);
    return result;
}

void prepend_translate(const Node& root, Transaction& txn, std::uint64_t nid, const Point& delta) {
    if (delta.x == 0 && delta.y == 0) return;
    const Node* node = root.find_descendant(nid);
    if (!node || !node->is_element()) return;
    const Node* parent = find_parent_of(root, nid);
    const Mat3 P = parent ? node_world_matrix(root, parent->nid) : Mat3{};
    const Mat3 L = Mat3::linear_inverse(P);
    const double x = L.a * delta.x + L.c * delta.y;
    const double y = L.b * delta.x + L.d * delta.y;
    std::string value = "translate(" + format_number(x) + "," + format_number(y) + ")";
    const std::string current = node->attr("transform");
    if (!current.empty()) value += " " + current;
    txn.set_attr(nid, "transform", value);
}

}  // namespace svgscene
