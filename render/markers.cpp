#include "render/markers.h"

#include <cmath>
#include <cstdlib>

#include "render/render_context.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"
#include "render/values.h"
#include "svgscene/geometry/path_geometry.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {
namespace {

constexpr double kZero = 1e-18;

bool zero(double dx, double dy) { return dx * dx + dy * dy <= kZero; }

void leave_last(std::vector<MarkerVertex>& v, double a) {
    if (!v.empty() && !v.back().has_out) {
        v.back().out_angle = a;
        v.back().has_out = true;
    }
}

void arrive(std::vector<MarkerVertex>& v, Point p, double a) {
    MarkerVertex m;
    m.x = p.x;
    m.y = p.y;
    m.in_angle = a;
    m.has_in = true;
    v.push_back(m);
}

// The first non-zero difference among the candidates, else (1, 0).
double direction(std::initializer_list<std::pair<double, double>> candidates) {
    for (const auto& [dx, dy] : candidates) {
        if (!zero(dx, dy)) return std::atan2(dy, dx);
    }
    return 0;
}

double strtod_or(const std::string& text, double fallback) {
    const char* s = text.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    return end == s ? fallback : v;
}

}  // namespace

double MarkerVertex::angle(bool is_first, int mode, double fixed_angle) const {
    if (mode == 2) return fixed_angle;
    double a = 0;
    if (has_in) {
        a = in_angle;
        if (has_out) {
            double c = std::cos(in_angle) + std::cos(out_angle);
            double s = std::sin(in_angle) + std::sin(out_angle);
            if (s * s + c * c >= kZero) a = std::atan2(s, c);
        }
    } else if (has_out) {
        a = out_angle;
    }
    if (mode == 1 && is_first) a += M_PI;
    return a;
}

std::vector<MarkerVertex> marker_vertices(const Path& outline) {
    std::vector<MarkerVertex> v;
    Point cur{0, 0}, start{0, 0};
    for (const Segment& s : outline.segments) {
        switch (s.kind) {
            case SegmentKind::move: {
                MarkerVertex m;
                m.x = s.p1.x;
                m.y = s.p1.y;
                v.push_back(m);
                start = cur = s.p1;
                break;
            }
            case SegmentKind::line: {
                double a = std::atan2(s.p1.y - cur.y, s.p1.x - cur.x);
                leave_last(v, a);
                arrive(v, s.p1, a);
                cur = s.p1;
                break;
            }
            case SegmentKind::quadratic: {
                Point c = s.p1, p = s.p2;
                double a0 = direction({{c.x - cur.x, c.y - cur.y}, {p.x - cur.x, p.y - cur.y}});
                double a1 = direction({{p.x - c.x, p.y - c.y}, {p.x - cur.x, p.y - cur.y}});
                leave_last(v, a0);
                arrive(v, p, a1);
                cur = p;
                break;
            }
            case SegmentKind::cubic: {
                Point c1 = s.p1, c2 = s.p2, p = s.p3;
                double a0 = direction({{c1.x - cur.x, c1.y - cur.y},
                                       {c2.x - cur.x, c2.y - cur.y},
                                       {p.x - cur.x, p.y - cur.y}});
                double a1 = direction({{p.x - c2.x, p.y - c2.y},
                                       {p.x - c1.x, p.y - c1.y},
                                       {p.x - cur.x, p.y - cur.y}});
                leave_last(v, a0);
                arrive(v, p, a1);
                cur = p;
                break;
            }
            case SegmentKind::arc: {
                Point p = s.p1;
                std::vector<Cubic> pieces;
                arc_to_cubics(cur, s.rx, s.ry, s.rotation, s.large_arc, s.sweep, p, pieces, 0);
                double a0, a1;
                if (pieces.empty()) {
                    a0 = a1 = direction({{p.x - cur.x, p.y - cur.y}});
                } else {
                    const Cubic& f = pieces.front();
                    const Cubic& l = pieces.back();
                    a0 = direction({{f.c1.x - f.p0.x, f.c1.y - f.p0.y},
                                    {f.c2.x - f.p0.x, f.c2.y - f.p0.y},
                                    {f.p3.x - f.p0.x, f.p3.y - f.p0.y}});
                    a1 = direction({{l.p3.x - l.c2.x, l.p3.y - l.c2.y},
                                    {l.p3.x - l.c1.x, l.p3.y - l.c1.y},
                                    {l.p3.x - l.p0.x, l.p3.y - l.p0.y}});
                }
                leave_last(v, a0);
                arrive(v, p, a1);
                cur = p;
                break;
            }
            case SegmentKind::close: {
                if (!zero(start.x - cur.x, start.y - cur.y)) {
                    double a = std::atan2(start.y - cur.y, start.x - cur.x);
                    leave_last(v, a);
                    arrive(v, start, a);
                }
                cur = start;
                break;
            }
        }
    }
    return v;
}

double marker_orientation(const Node& marker, const MarkerVertex& vertex, bool is_first) {
    std::string orient = keyword(marker.attr("orient"));
    if (orient == "auto") return vertex.angle(is_first, 0, 0);
    if (orient == "auto-start-reverse") return vertex.angle(is_first, 1, 0);
    return strtod_or(orient, 0) * M_PI / 180.0;
}

const Node* Ctx::find_marker(const std::string& id) const {
    const Node* n = node_by_id(id);
    if (!n || lower_ascii(std::string(local_name(n->name))) != "marker") return nullptr;
    return n;
}

void Ctx::draw_markers(const Style& style, const Path& outline) {
    const Node* start = find_marker(style.marker_start);
    const Node* mid = find_marker(style.marker_mid);
    const Node* end = find_marker(style.marker_end);
    if (!start && !mid && !end) return;
    std::vector<MarkerVertex> vertices = marker_vertices(outline);
    std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Node* marker = i == 0 ? start : i == n - 1 ? end : mid;
        if (!marker) continue;
        if (guard && guard->instance_budget <= 0 && guard->budget_noted) return;
        double angle = marker_orientation(*marker, vertices[i], i == 0);
        if (draw_marker(*marker, vertices[i], angle, style.stroke_width) && stats) ++stats->markers;
    }
}

bool Ctx::draw_marker(const Node& marker, const MarkerVertex& vertex, double angle,
                      double stroke_width) {
    double mw = strtod_or(marker.attr("markerWidth"), 3);
    double mh = strtod_or(marker.attr("markerHeight"), 3);
    if (!(mw > 0) || !(mh > 0)) return false;
    // A marker whose content leads back to itself is drawn once, not again inside itself.
    if (guard && guard->active_markers.count(&marker)) return false;
    if (!spend_instance_budget(*this, 1)) return false;
    bool user_space = keyword(marker.attr("markerUnits")) == "userspaceonuse";
    double ref_x = strtod_or(marker.attr("refX"), 0), ref_y = strtod_or(marker.attr("refY"), 0);
    bool clips = clips_overflow(marker);
    std::vector<double> vb = read_number_list(marker.attr("viewBox"));
    bool has_vb = vb.size() == 4 && vb[2] > 0 && vb[3] > 0;
    double sx = 1, sy = 1, tx = 0, ty = 0, vx = 0, vy = 0, rx = ref_x, ry = ref_y;
    if (has_vb) {
        AspectRatio ar = parse_preserve_aspect_ratio(marker.attr("preserveAspectRatio"));
        vx = vb[0];
        vy = vb[1];
        sx = mw / vb[2];
        sy = mh / vb[3];
        if (!ar.none) sx = sy = ar.slice ? std::max(sx, sy) : std::min(sx, sy);
        tx = (mw - vb[2] * sx) * ar.align_x;
        ty = (mh - vb[3] * sy) * ar.align_y;
        rx = (ref_x - vx) * sx + tx;
        ry = (ref_y - vy) * sy + ty;
    }
    gfx::Canvas& c = *canvas;
    int saves = c.save_count();
    c.save();
    c.translate(vertex.x, vertex.y);
    double cs = std::cos(angle), sn = std::sin(angle);
    if (angle != 0) c.concat(gfx::Matrix{cs, sn, -sn, cs, 0, 0});
    if (!user_space) c.scale(stroke_width, stroke_width);
    c.translate(-rx, -ry);
    if (clips) c.clip_rect(0, 0, mw, mh);
    if (has_vb) {
        c.translate(tx, ty);
        c.scale(sx, sy);
        c.translate(-vx, -vy);
    }
    Ctx inner = instance_copy();
    if (guard) guard->active_markers.insert(&marker);
    {
        InstanceScope scope(inner);
        Style base;
        for (const Node& child : marker.children) {
            if (child.is_element()) SceneRenderer::draw_node(inner, child, base, Mat3{}, 0);
        }
    }
    if (guard) guard->active_markers.erase(&marker);
    c.restore_to_count(saves);
    return true;
}

}  // namespace svgscene
