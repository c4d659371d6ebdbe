// Mesh gradients: parsing the rows, patches and stops into a control-point grid, placing it
// on the box, the vector patches and the patch rasteriser.
#include "render/mesh_gradients.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/user_defaults.h"
#include "gfx/mesh_shader.h"
#include "render/render_context.h"
#include "render/values.h"
#include "svgscene/geometry/path_data.h"

bool OVRAGPUMeshEnabled() {
    static const bool enabled = ns::UserDefaults::boolForKey("OVRAGPUMeshRendering");
    return enabled;
}

namespace svgscene {
namespace {

std::vector<const Node*> children_named(const Node& n, std::string_view local) {
    std::vector<const Node*> out;
    for (const Node& c : n.children) {
        if (c.is_element() && local_name(c.name) == local) out.push_back(&c);
    }
    return out;
}

// A leading decimal number the way std::stod reads one; false when none or out of range.
bool stod_number(const char*& s, double& out) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return false;
    out = v;
    s = end;
    return true;
}

double number_or_zero(const std::string& text) {
    const char* s = text.c_str();
    double v = 0;
    return stod_number(s, v) ? v : 0;
}

bool stop_color(const Node& stop, std::array<double, 3>& rgb) {
    std::string v = keyword(stop.attr("stop-color"));
    if (v.empty() || v == "inherit") return false;
    if (v[0] == '#') {
        std::string h = v.substr(1);
        for (char ch : h) {
            if (hex_digit_value(ch) < 0) return false;
        }
        if (h.size() == 3) {
            for (int i = 0; i < 3; ++i) rgb[i] = hex_digit_value(h[i]) * 17;
            return true;
        }
        if (h.size() == 6) {
            for (int i = 0; i < 3; ++i) rgb[i] = hex_digit_value(h[2 * i]) * 16 + hex_digit_value(h[2 * i + 1]);
            return true;
        }
        return false;
    }
    std::size_t open = v.find('(');
    if (v.rfind("rgb", 0) != 0 || open == std::string::npos) return false;
    int found = 0;
    for (std::size_t i = open + 1; i < v.size() && v[i] != ')' && found < 3;) {
        if (std::isdigit(static_cast<unsigned char>(v[i]))) {
            double value = 0;
            while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
                value = value * 10 + (v[i] - '0');
                ++i;
            }
            rgb[found++] = value;
        } else {
            ++i;
        }
    }
    return found == 3;
}

double stop_alpha(const Node& stop) {
    std::string v = keyword(stop.attr("stop-opacity"));
    double o = 1;
    if (!v.empty() && v != "inherit") {
        const char* s = v.c_str();
        if (!stod_number(s, o) || std::isnan(o)) o = 1;
    }
    o = std::clamp(o, 0.0, 1.0);
    return std::floor(o * 255 + 0.5);
}

// Path numbers: the command and the points p1, p2, p3.
char read_stop_path(const std::string& path, std::vector<Point>& points) {
    const char* s = path.c_str();
    while (*s && std::isspace(static_cast<unsigned char>(*s))) ++s;
    char command = 'l';
    if (*s == 'l' || *s == 'L' || *s == 'c' || *s == 'C') command = *s++;
    std::vector<double> numbers;
    for (;;) {
        while (*s == ',' || std::isspace(static_cast<unsigned char>(*s))) ++s;
        double v = 0;
        if (!*s || !stod_number(s, v)) break;
        numbers.push_back(v);
    }
    for (std::size_t i = 0; i + 1 < numbers.size() && points.size() < 3; i += 2) {
        points.push_back({numbers[i], numbers[i + 1]});
    }
    return command;
}

Point lerp3(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void set_interior(MeshGrid& g, int i0, int j0) {
    auto P = [&](int a, int b) -> Point& { return g.point(i0 + a, j0 + b); };
    auto combo = [&](Point a4, Point b6a, Point b6b, Point c2a, Point c2b, Point d3a, Point d3b,
                     Point e) {
        Point r;
        r.x = (-4 * a4.x + 6 * (b6a.x + b6b.x) - 2 * (c2a.x + c2b.x) + 3 * (d3a.x + d3b.x) - e.x) / 9;
        r.y = (-4 * a4.y + 6 * (b6a.y + b6b.y) - 2 * (c2a.y + c2b.y) + 3 * (d3a.y + d3b.y) - e.y) / 9;
        return r;
    };
    P(1, 1) = combo(P(0, 0), P(0, 1), P(1, 0), P(0, 3), P(3, 0), P(3, 1), P(1, 3), P(3, 3));
    P(1, 2) = combo(P(0, 3), P(0, 2), P(1, 3), P(0, 0), P(3, 3), P(3, 2), P(1, 0), P(3, 0));
    P(2, 1) = combo(P(3, 0), P(3, 1), P(2, 0), P(3, 3), P(0, 0), P(0, 1), P(2, 3), P(0, 3));
    P(2, 2) = combo(P(3, 3), P(3, 2), P(2, 3), P(3, 0), P(0, 3), P(0, 2), P(2, 0), P(0, 0));
}

// Reads one edge of patch (i, j); false when the stop has too few points.
bool read_edge(MeshGrid& g, int i, int j, int k, const Node& stop) {
    int i0 = 3 * i, j0 = 3 * j;
    struct Edge {
        int sr, sc;          // start corner
        int ar, ac, br, bc;  // inner points
        int er, ec;          // end corner
    };
    const Edge edges[4] = {
        {0, 0, 0, 1, 0, 2, 0, 3}, {0, 3, 1, 3, 2, 3, 3, 3},
        {3, 3, 3, 2, 3, 1, 3, 0}, {3, 0, 2, 0, 1, 0, 0, 0},
    };
    const Edge& e = edges[std::min(k, 3)];
    int side = std::min(k, 3);
    bool end_shared = side == 3 || (side == 2 && j > 0);
    std::vector<Point> p;
    char command = read_stop_path(stop.attr("path"), p);
    Point p0 = g.point(i0 + e.sr, j0 + e.sc);
    Point& a = g.point(i0 + e.ar, j0 + e.ac);
    Point& b = g.point(i0 + e.br, j0 + e.bc);
    Point& end = g.point(i0 + e.er, j0 + e.ec);
    bool relative = command == 'l' || command == 'c';
    auto at = [&](Point q) { return relative ? Point{p0.x + q.x, p0.y + q.y} : q; };
    if (command == 'c' || command == 'C') {
        std::size_t need = end_shared ? 2 : 3;
        if (p.size() < need) return false;
        a = at(p[0]);
        b = at(p[1]);
        if (!end_shared) end = at(p[2]);
        return true;
    }
    if (!end_shared) {
        if (p.empty()) return false;
        end = at(p[0]);
    }
    a = lerp3(p0, end, 1.0 / 3);
    b = lerp3(p0, end, 2.0 / 3);
    return true;
}

}  // namespace

double patch_curve_measure(const std::array<Point, 4>& q) {
    auto sq = [](Point u, Point v) { return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y); };
    double a = sq(q[1], q[3]) * 0.25;
    double b = sq(q[0], q[2]) * 0.25;
    double c = sq(q[2], q[3]);
    double d = sq(q[0], q[1]);
    double m1 = a > b ? a : b;
    double m2 = c > d ? c : d;
    double m = m1 > m2 ? m1 : m2;
    return m * 18;
}

MeshGrid parse_mesh_gradient(const Node& mesh) {
    MeshGrid g;
    std::vector<const Node*> rows = children_named(mesh, "meshrow");
    if (rows.empty()) return g;
    std::int64_t columns = static_cast<std::int64_t>(children_named(*rows[0], "meshpatch").size());
    g.ok = true;
    if (columns == 0) return g;
    if (static_cast<std::int64_t>(rows.size()) * columns > kMaxMeshPatches) {
        g.ok = false;  // refused: far more grid than any real mesh
        return g;
    }
    g.rows = static_cast<std::int32_t>(rows.size());
    g.columns = static_cast<std::int32_t>(columns);
    g.points.assign(static_cast<std::size_t>(3 * g.rows + 1) * (3 * g.columns + 1), Point{});
    g.colors.assign(static_cast<std::size_t>(g.rows + 1) * (g.columns + 1), {0, 0, 0, 0});
    g.point(0, 0) = {number_or_zero(mesh.attr("x")), number_or_zero(mesh.attr("y"))};
    for (int i = 0; i < g.rows; ++i) {
        std::vector<const Node*> patches = children_named(*rows[i], "meshpatch");
        for (int j = 0; j < g.columns && j < static_cast<int>(patches.size()); ++j) {
            std::vector<const Node*> stops = children_named(*patches[j], "stop");
            for (std::size_t s = 0; s < stops.size(); ++s) {
                int k = static_cast<int>(s) + (i > 0 ? 1 : 0);
                if (!read_edge(g, i, j, k, *stops[s])) {
                    g.ok = false;
                    return g;
                }
                bool gives_colour = (i == 0 && j == 0 && s == 0) || s > 0;
                if (!gives_colour || k >= 4) continue;
                static const int corner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                std::array<double, 3> rgb{};
                if (stop_color(*stops[s], rgb)) {
                    g.color(i + corner[k][0], j + corner[k][1]) = {rgb[0], rgb[1], rgb[2],
                                                                   stop_alpha(*stops[s])};
                }
            }
            set_interior(g, 3 * i, 3 * j);
        }
    }
    return g;
}

bool place_mesh_gradient(const Node& mesh, const Rect& box, MeshGrid& g) {
    double w = box.right - box.left, h = box.bottom - box.top;
    if (box.is_empty() || !(w > 0) || !(h > 0)) return false;
    g = parse_mesh_gradient(mesh);
    if (!g.ok) return false;
    bool bbox_units = trim_space(mesh.attr("gradientUnits")) == "objectBoundingBox";
    if (bbox_units) {
        for (Point& p : g.points) p = {p.x * w, p.y * h};
    } else if (!g.points.empty()) {
        Rect corners;
        for (int r = 0; r <= 3 * g.rows; r += 3) {
            for (int c = 0; c <= 3 * g.columns; c += 3) corners.add_point_pt(g.point(r, c));
        }
        double cw = corners.right - corners.left, ch = corners.bottom - corners.top;
        if (cw > 0 && ch > 0) {
            double sx = w / cw, sy = h / ch;
            bool same = std::fabs(sx - 1) <= 1e-9 && std::fabs(sy - 1) <= 1e-9 &&
                        std::fabs(corners.left - box.left) <= 1e-9 &&
                        std::fabs(corners.top - box.top) <= 1e-9;
            if (!same) {
                for (Point& p : g.points) {
                    p = {(p.x - corners.left) * sx + box.left, (p.y - corners.top) * sy + box.top};
                }
            }
        }
    }
    std::string transform = mesh.attr("gradientTransform");
    if (!transform.empty()) {
        Mat3 m = parse_transform(transform);
        for (Point& p : g.points) p = {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
    }
    if (!bbox_units) {
        for (Point& p : g.points) p = {p.x - box.left, p.y - box.top};
    }
    return true;
}

bool mesh_patches(const Node& mesh, const Rect& box, std::vector<MeshPatch>& out) {
    out.clear();
    MeshGrid g;
    if (!place_mesh_gradient(mesh, box, g)) return false;
    for (int i = 0; i < g.rows; ++i) {
        for (int j = 0; j < g.columns; ++j) {
            int i0 = 3 * i, j0 = 3 * j;
            static const int order[12][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3},
                                             {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}};
            MeshPatch patch;
            for (int k = 0; k < 12; ++k) {
                Point p = g.point(i0 + order[k][0], j0 + order[k][1]);
                patch.points[k] = {p.x + box.left, p.y + box.top};
            }
            patch.colors = {g.color(i, j), g.color(i, j + 1), g.color(i + 1, j + 1), g.color(i + 1, j)};
            out.push_back(patch);
        }
    }
    return !out.empty();
}

}  // namespace svgscene
