#include "idml/model/item_geometry.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "svgscene/core/number_text.h"

namespace idml {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_empty_rect(const Rect& r) { return !(r.width > 0) || !(r.height > 0); }

// Exactly `count` numbers into `out`; nothing written otherwise.
bool parse_exact(const std::string& text, std::size_t count, double* out) {
    std::vector<double> numbers;
    if (!parse_number_list(text, numbers) || numbers.size() != count) return false;
    std::copy(numbers.begin(), numbers.end(), out);
    return true;
}

// "x y" as two numbers, for the direction and anchor attributes of a path point.
bool read_point_attr(const svgscene::Node& element, const char* name, PathCoord& at,
                     std::string& text) {
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a) return false;
    text = a->value;
    double xy[2];
    if (!parse_exact(text, 2, xy)) return false;
    at = {xy[0], xy[1]};
    return true;
}

}  // namespace

std::size_t PathGeometry::point_count() const {
    std::size_t n = 0;
    for (const auto& s : subpaths) n += s.size();
    return n;
}

const svgscene::Node* find_child(const svgscene::Node* node, const std::string& name) {
    if (!node) return nullptr;
    for (const svgscene::Node& child : node->children) {
        if (child.is_element() && svgscene::local_name(child.name) == name) return &child;
    }
    return nullptr;
}

bool parse_number(const std::string& text, double& out) {
    return svgscene::read_whole_number(text, out);
}

bool parse_number_list(const std::string& text, std::vector<double>& out) {
    out.clear();
    std::string_view rest = text;
    while (true) {
        std::size_t i = 0;
        while (i < rest.size() && is_blank(rest[i])) ++i;
        rest.remove_prefix(i);
        if (rest.empty()) return true;
        double value = 0;
        const std::size_t used = svgscene::read_leading_number(rest, value);
        if (used == 0) return false;
        out.push_back(value);
        rest.remove_prefix(used);
    }
}

bool parse_matrix(const std::string& text, Mat2x3& out) {
    double v[6];
    if (!parse_exact(text, 6, v)) return false;
    out = {v[0], v[1], v[2], v[3], v[4], v[5]};
    return true;
}

MatrixAttr read_matrix_attr(const svgscene::Node& element, const std::string& name) {
    MatrixAttr r;
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a) return r;
    r.present = true;
    r.text = a->value;
    r.valid = parse_matrix(r.text, r.matrix);
    return r;
}

BoundsAttr read_bounds_attr(const svgscene::Node& element, const std::string& name) {
    BoundsAttr r;
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a) return r;
    r.present = true;
    r.text = a->value;
    double v[4];
    r.valid = parse_exact(r.text, 4, v);
    if (r.valid) {
        r.top = v[0];
        r.left = v[1];
        r.bottom = v[2];
        r.right = v[3];
    }
    return r;
}

Mat2x3 mat_concat(const Mat2x3& m1, const Mat2x3& m2) {
    return {m1.a * m2.a + m1.b * m2.c,
            m1.a * m2.b + m1.b * m2.d,
            m1.c * m2.a + m1.d * m2.c,
            m1.c * m2.b + m1.d * m2.d,
            m1.tx * m2.a + m1.ty * m2.c + m2.tx,
            m1.tx * m2.b + m1.ty * m2.d + m2.ty};
}

bool mat_invert(const Mat2x3& m, Mat2x3& out) {
    const double det = m.a * m.d - m.c * m.b;
    if (!(std::fabs(det) > 1e-12)) return false;
    out = {m.d / det,
           -m.b / det,
           -m.c / det,
           m.a / det,
           (m.ty * m.c - m.tx * m.d) / det,
           (m.tx * m.b - m.ty * m.a) / det};
    return true;
}

PathCoord map_point(const Mat2x3& m, PathCoord p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

Rect transformed_bounds(const Mat2x3& m, const Rect& r) {
    const PathCoord corners[4] = {map_point(m, {r.x, r.y}),
                                  map_point(m, {r.x + r.width, r.y}),
                                  map_point(m, {r.x + r.width, r.y + r.height}),
                                  map_point(m, {r.x, r.y + r.height})};
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const PathCoord& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect rect_union(const Rect& r, const Rect& s) {
    if (is_empty_rect(s)) return r;
    if (is_empty_rect(r)) return s;
    const double x0 = std::min(r.x, s.x);
    const double y0 = std::min(r.y, s.y);
    const double x1 = std::max(r.x + r.width, s.x + s.width);
    const double y1 = std::max(r.y + r.height, s.y + s.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect rect_inflate(const Rect& r, double dx, double dy) {
    return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

Rect subpaths_bounds(const PathGeometry& path) {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& subpath : path.subpaths) {
        for (const PathPoint& p : subpath) {
            if (!any) {
                x0 = x1 = p.anchor.x;
                y0 = y1 = p.anchor.y;
                any = true;
                continue;
            }
            x0 = std::min(x0, p.anchor.x);
            x1 = std::max(x1, p.anchor.x);
            y0 = std::min(y0, p.anchor.y);
            y1 = std::max(y1, p.anchor.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool parse_path_geometry(const svgscene::Node& element, PathGeometry& out) {
    out = PathGeometry{};
    out.node = element.nid;
    for (const svgscene::Node& type : element.children) {
        if (!type.is_element() || svgscene::local_name(type.name) != "GeometryPathType") continue;
        std::vector<PathPoint> points;
        if (const svgscene::Node* array = find_child(&type, "PathPointArray")) {
            for (const svgscene::Node& pt : array->children) {
                if (!pt.is_element() || svgscene::local_name(pt.name) != "PathPointType") continue;
                PathPoint p;
                p.node = pt.nid;
                read_point_attr(pt, "Anchor", p.anchor, p.anchor_text);
                if (!read_point_attr(pt, "LeftDirection", p.left, p.left_text)) p.left = p.anchor;
                if (!read_point_attr(pt, "RightDirection", p.right, p.right_text))
                    p.right = p.anchor;
                points.push_back(std::move(p));
            }
        }
        out.subpaths.push_back(std::move(points));
        out.open.push_back(std::string_view(type.attr_cstr("PathOpen")) == "true");
        out.subpath_nodes.push_back(type.nid);
    }
    return !out.subpaths.empty();
}

bool item_path_geometry(const svgscene::Node& item, PathGeometry& out) {
    out = PathGeometry{};
    const svgscene::Node* geometry = find_child(find_child(&item, "Properties"), "PathGeometry");
    if (!geometry) return false;
    return parse_path_geometry(*geometry, out);
}

PathPoint transform_path_point(const PathPoint& point, const Mat2x3& m) {
    PathPoint p = point;
    p.anchor = map_point(m, point.anchor);
    p.left = map_point(m, point.left);
    p.right = map_point(m, point.right);
    return p;
}

}  // namespace idml
