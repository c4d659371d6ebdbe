#include "svgscene/geometry/element_outline.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "svgscene/geometry/geometry_numbers.h"
#include "svgscene/geometry/path_data.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

namespace {

std::atomic<TextBoundsHook> g_text_hook{nullptr};
std::atomic<TextBoundsChainHook> g_text_chain_hook{nullptr};

double num(const Node& node, const char* name, double fallback) {
    return node.attr_number(name, fallback);
}

Segment seg(SegmentKind kind, Point p1 = {}) {
    Segment s;
    s.kind = kind;
    s.p1 = p1;
    return s;
}

Segment arc_to(Point end, double rx, double ry) {
    Segment s = seg(SegmentKind::arc, end);
    s.rx = rx;
    s.ry = ry;
    s.sweep = true;
    return s;
}

// Reads a number after optional white space at pos; false when there is none.
bool read_number_at(const std::string& text, std::size_t& pos, double& out) {
    std::size_t p = pos;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n' ||
                               text[p] == '\r' || text[p] == '\f'))
        ++p;
    const std::size_t taken = scan_decimal(text, p, out);
    if (taken == 0) return false;
    pos = p + taken;
    return true;
}

}  // namespace

Mat3 local_transform(const Node& node) {
    if (!node.is_element()) return Mat3{};
    const std::string t = node.attr("transform");
    return t.empty() ? Mat3{} : parse_transform(t);
}

Path rect_path(double x, double y, double w, double h, double rx, double ry) {
    Path p;
    if (!(w > 0) || !(h > 0)) return p;
    double rxp, ryp;
    if (ry > 0) {
        rxp = rx > 0 ? rx : ry;
        ryp = ry;
    } else {
        rxp = rx > 0 ? rx : 0;
        ryp = rxp;
    }
    const double rx2 = std::min(w / 2, rxp);
    const double ry2 = rx2 > 0 ? std::min(h / 2, ryp) : 0;
    auto& s = p.segments;
    if (rx2 <= 0 || ry2 <= 0) {
        s = {seg(SegmentKind::move, {x, y}), seg(SegmentKind::line, {x + w, y}),
             seg(SegmentKind::line, {x + w, y + h}), seg(SegmentKind::line, {x, y + h}),
             seg(SegmentKind::close)};
        return p;
    }
    s = {seg(SegmentKind::move, {x + rx2, y}),
         seg(SegmentKind::line, {x + w - rx2, y}),
         arc_to({x + w, y + ry2}, rx2, ry2),
         seg(SegmentKind::line, {x + w, y + h - ry2}),
         arc_to({x + w - rx2, y + h}, rx2, ry2),
         seg(SegmentKind::line, {x + rx2, y + h}),
         arc_to({x, y + h - ry2}, rx2, ry2),
         seg(SegmentKind::line, {x, y + ry2}),
         arc_to({x + rx2, y}, rx2, ry2),
         seg(SegmentKind::close)};
    return p;
}

Path ellipse_path(double cx, double cy, double rx, double ry) {
    Path p;
    if (!(rx > 0) || !(ry > 0)) return p;
    p.segments = {seg(SegmentKind::move, {cx + rx, cy}), arc_to({cx - rx, cy}, rx, ry),
                  arc_to({cx + rx, cy}, rx, ry), seg(SegmentKind::close)};
    return p;
}

Path line_path(double x1, double y1, double x2, double y2) {
    Path p;
    p.segments = {seg(SegmentKind::move, {x1, y1}), seg(SegmentKind::line, {x2, y2})};
    return p;
}

Path polyline_path(const std::vector<Point>& points, bool closed) {
    Path p;
    if (points.empty()) return p;
    p.segments.reserve(points.size() + 1);
    p.segments.push_back(seg(SegmentKind::move, points[0]));
    for (std::size_t i = 1; i < points.size(); ++i)
        p.segments.push_back(seg(SegmentKind::line, points[i]));
    if (closed) p.segments.push_back(seg(SegmentKind::close));
    return p;
}

double node_cx_or(const Node& node, double fallback) { return num(node, "cx", fallback); }
double node_cy_or(const Node& node, double fallback) { return num(node, "cy", fallback); }
std::string node_d(const Node& node) { return node.attr("d"); }

Path shape_path(const Node& node) {
    if (!node.is_element()) return Path{};
    switch (node.element_kind) {
        case ElementKind::path: {
            const std::string d = node_d(node);
            const std::string paint = node.attr("data-ovra-paint-d");
            if (!paint.empty() && node.attr("data-ovra-paint-src") == d) {
                Path painted = parse_path_data(paint);
                if (!painted.segments.empty()) return painted;
            }
            return parse_path_data(d);
        }
        case ElementKind::rect:
            return rect_path(num(node, "x", 0), num(node, "y", 0), num(node, "width", 0),
                             num(node, "height", 0), num(node, "rx", -1), num(node, "ry", -1));
        case ElementKind::circle: {
            const double r = num(node, "r", 0);
            return ellipse_path(num(node, "cx", 0), num(node, "cy", 0), r, r);
        }
        case ElementKind::ellipse:
            return ellipse_path(num(node, "cx", 0), num(node, "cy", 0), num(node, "rx", 0),
                                num(node, "ry", 0));
        case ElementKind::line:
            return line_path(num(node, "x1", 0), num(node, "y1", 0), num(node, "x2", 0),
                             num(node, "y2", 0));
        case ElementKind::polyline:
            return polyline_path(parse_points(node.attr("points")), false);
        case ElementKind::polygon:
            return polyline_path(parse_points(node.attr("points")), true);
        case ElementKind::image:
            return rect_path(num(node, "x", 0), num(node, "y", 0), num(node, "width", 0),
                             num(node, "height", 0), -1, -1);
        default: return Path{};
    }
}

bool is_text_element(const Node& node) {
    return node.is_element() &&
           (node.element_kind == ElementKind::text || local_name(node.name) == "text");
}

bool text_area_box(const Node& node, Rect& out) {
    if (!is_text_element(node)) return false;
    const Attribute* area = node.find_attr("data-ovra-area");
    if (!area) return false;
    const std::string& v = area->value;
    double w = 1, h = 0;
    std::size_t pos = 0;
    if (!read_number_at(v, pos, w)) {
        w = 1;
        while (pos < v.size() && (v[pos] == ' ' || v[pos] == '\t' || v[pos] == '\n' ||
                                  v[pos] == '\r' || v[pos] == '\f'))
            ++pos;
    }
    if (pos < v.size() && v[pos] == ',') {
        ++pos;
        if (!read_number_at(v, pos, h)) h = 1;
    }
    if (!(w >= 0)) w = 1;
    if (!(h >= 0)) h = 1;
    const double x = num(node, "x", 0), y = num(node, "y", 0);
    out = Rect{x, y, x + std::max(w, 1.0), y + std::max(h, 1.0)};
    return true;
}

void set_text_bounds_hook(TextBoundsHook hook) {
    g_text_hook.store(hook);
    g_text_chain_hook.store(nullptr);
}

void set_text_bounds_chain_hook(TextBoundsChainHook hook) { g_text_chain_hook.store(hook); }

bool has_text_bounds_chain_hook() { return g_text_chain_hook.load() != nullptr; }

bool text_bounds(const Node& root, const Node& node, Rect& out) {
    if (!is_text_element(node)) return false;
    if (TextBoundsHook hook = g_text_hook.load()) {
        Rect box;
        if (hook(root, node, box) && !box.is_empty()) {
            out = box;
            return true;
        }
    }
    return text_area_box(node, out);
}

bool text_bounds_in_chain(const Node& root, const Node& node, Rect& out,
                          const std::vector<const Node*>& chain) {
    TextBoundsChainHook hook = g_text_chain_hook.load();
    if (!hook || chain.empty() || chain.front() != &root || chain.back() != &node)
        return text_bounds(root, node, out);
    if (!is_text_element(node)) return false;
    Rect box;
    if (hook(root, node, chain, box) && !box.is_empty()) {
        out = box;
        return true;
    }
    return text_area_box(node, out);
}

double stroke_align_factor(const Node& node) {
    const std::string align = trim_lower(node.attr("data-ovra-stroke-align"));
    if (align == "inside") return 0;
    if (align == "outside") return 1;
    return 0.5;
}

double stroke_outset(const Node& node, double scale) {
    const std::string stroke = node.attr("stroke");
    if (stroke.empty() || stroke == "none") return 0;
    return num(node, "stroke-width", 1) * stroke_align_factor(node) * scale;
}

double ink_halo(const Node& node) {
    const Attribute* a = node.find_attr("data-ovra-ink-halo");
    if (!a || !a->has_value) return 0;
    double v = 0;
    std::size_t pos = 0;
    if (!read_number_at(a->value, pos, v)) return 0;
    return std::isfinite(v) && v > 0 ? v : 0;
}

bool is_effect_group(const Node& node) {
    return node.is_element() && node.element_kind == ElementKind::g &&
           !node.attr("data-ovra-effect-of").empty();
}

bool is_detached_effect(const Node& node) {
    return node.is_element() && node.element_kind != ElementKind::g &&
           !node.attr("data-ovra-effect-of").empty() && node.attr("data-idml-self").empty() &&
           node.attr("data-idml-master-self").empty();
}

bool path_to(const Node& from, std::uint64_t id, std::vector<const Node*>& chain) {
    chain.clear();
    // Iterative depth-first search; `next` holds the index of the next child to visit for each
    // node on the chain, so hostile nesting cannot exhaust the call stack.
    std::vector<std::size_t> next{0};
    std::vector<const Node*> parents{&from};
    while (!parents.empty()) {
        const Node* parent = parents.back();
        std::size_t& i = next.back();
        if (i >= parent->children.size()) {
            parents.pop_back();
            next.pop_back();
            if (!chain.empty()) chain.pop_back();
            continue;
        }
        const Node* child = &parent->children[i++];
        chain.push_back(child);
        if (child->nid == id) return true;
        parents.push_back(child);
        next.push_back(0);
    }
    chain.clear();
    return false;
}

bool to_parent_space(const Node& root, std::uint64_t id, const Mat3& n, Mat3& out) {
    out = n;
    std::vector<const Node*> chain;
    if (!path_to(root, id, chain)) return false;
    Mat3 P;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) P = Mat3::concat(P, local_transform(*chain[i]));
    return P.conjugate(n, out);
}

}  // namespace svgscene
