#include "render/render_helpers.h"

#include <cmath>
#include <cstring>

#include "foundation/c_locale_number.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/path_geometry.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {
namespace {

constexpr std::uint64_t kPrime = 0x100000001B3ull;

std::uint64_t step(std::uint64_t h, std::uint64_t v) { return (h ^ v) * kPrime; }

}  // namespace

std::vector<double> read_number_list(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
        if (p >= end) break;
        char* next = nullptr;
        double v = qv::strtod_c(p, &next);
        if (next == p) {
            ++p;
        } else {
            out.push_back(v);
            p = next;
        }
    }
    return out;
}

bool aspect_matrix(const std::string& view_box, const AspectRatio& ratio, double w, double h,
                   Mat3& out) {
    std::vector<double> vb = read_number_list(view_box);
    if (!(w > 0 && h > 0) || vb.size() != 4 || !(vb[2] > 0 && vb[3] > 0)) return false;
    double sx = w / vb[2], sy = h / vb[3];
    if (!ratio.none) {
        sx = sy = ratio.slice ? std::max(sx, sy) : std::min(sx, sy);
    }
    out = Mat3{sx, 0, 0, sy, (w - sx * vb[2]) * ratio.align_x - sx * vb[0],
               (h - sy * vb[3]) * ratio.align_y - sy * vb[1]};
    return true;
}

std::uint64_t mix_bytes(std::uint64_t h, const std::string& bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        for (int k = 7; k >= 0; --k) word = (word << 8) | static_cast<unsigned char>(bytes[i + k]);
        h = step(h, word);
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = step(h, static_cast<unsigned char>(bytes[i]));
    return h;
}

std::uint64_t node_hash(std::uint64_t seed, const Node& element) {
    std::uint64_t h = mix_bytes(seed, element.name);
    h = step(h, 0x1F);
    for (const Attribute& a : element.attrs) {
        h = mix_bytes(h, a.name);
        h = step(h, 0x1F);
        h = step(h, a.has_value ? '=' : '-');
        if (a.has_value) h = step(mix_bytes(h, a.value), 0x1F);
    }
    return h;
}

std::uint64_t subtree_hash(std::uint64_t seed, const Node& node) {
    // Each frame: the node and how many of its children are done.
    struct Frame {
        const Node* node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    std::uint64_t h = seed;
    auto enter = [&](const Node& n) {
        if (n.is_element()) {
            h = node_hash(h, n);
            stack.push_back({&n, 0});
        } else {
            h = step(mix_bytes(step(h, 't'), n.raw), 0x1F);
        }
    };
    enter(node);
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.node->children.size()) {
            const Node& child = f.node->children[f.next++];
            enter(child);
        } else {
            h = step(h, 0x2F);
            stack.pop_back();
        }
    }
    return h;
}

Rect map_rect(const Rect& rect, const Mat3& m) {
    if (rect.is_empty()) return Rect{};
    Rect out;
    for (Point p : {Point{rect.left, rect.top}, Point{rect.right, rect.top},
                    Point{rect.right, rect.bottom}, Point{rect.left, rect.bottom}}) {
        Point q = m.map(p);
        out.add_point(q.x, q.y);
    }
    return out;
}

double halo_extent(const Node& node, const Mat3& matrix) {
    double k = ink_halo(node);
    if (!(k > 0)) return 0;
    return k * std::sqrt(std::fabs(matrix.det()));
}

void subtree_ink_bounds(const Node& node, const Mat3& matrix, Rect& out, double min_outset,
                        const Document* measure_text) {
    struct Item {
        const Node* node;
        Mat3 m;
        double outset;
    };
    std::vector<Item> work{{&node, matrix, min_outset}};
    auto unite = [&](Rect box, const Mat3& m, double o) {
        if (box.is_empty()) return;
        Rect r = map_rect(box, m);
        if (o > 0 && !r.is_empty()) {
            r.left -= o;
            r.top -= o;
            r.right += o;
            r.bottom += o;
        }
        out.unite(r);
    };
    while (!work.empty()) {
        Item it = work.back();
        work.pop_back();
        const Node& n = *it.node;
        double o = std::max(halo_extent(n, it.m), it.outset);
        if (n.element_kind >= ElementKind::path && n.element_kind <= ElementKind::polygon) {
            unite(shape_path(n).bounds(), it.m, o);
        } else if (measure_text && is_text_element(n)) {
            Rect box;
            if (text_bounds(measure_text->root, n, box) && !box.is_empty()) {
                unite(box, it.m, o);
                continue;
            }
        }
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) {
            if (c->is_element()) work.push_back({&*c, Mat3::concat(it.m, local_transform(*c)), o});
        }
    }
}

gfx::Path rect_gfx_path(const Rect& r) {
    gfx::Path p;
    p.move_to(r.left, r.top);
    p.line_to(r.right, r.top);
    p.line_to(r.right, r.bottom);
    p.line_to(r.left, r.bottom);
    p.close();
    return p;
}

gfx::Matrix to_gfx_matrix(const Mat3& m) { return gfx::Matrix{m.a, m.b, m.c, m.d, m.e, m.f}; }

gfx::Path to_gfx_path(const Path& path, gfx::FillRule rule) {
    gfx::Path out;
    out.set_fill_rule(rule);
    Point current{0, 0}, start{0, 0};
    std::vector<Cubic> cubics;
    for (const Segment& s : path.segments) {
        switch (s.kind) {
            case SegmentKind::move:
                out.move_to(s.p1.x, s.p1.y);
                current = start = s.p1;
                break;
            case SegmentKind::line:
                out.line_to(s.p1.x, s.p1.y);
                current = s.p1;
                break;
            case SegmentKind::quadratic:
                out.quad_to(s.p1.x, s.p1.y, s.p2.x, s.p2.y);
                current = s.p2;
                break;
            case SegmentKind::cubic:
                out.cubic_to(s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y);
                current = s.p3;
                break;
            case SegmentKind::arc:
                cubics.clear();
                arc_to_cubics(current, s.rx, s.ry, s.rotation, s.large_arc, s.sweep, s.p1,
                              cubics, 0.01);
                for (const Cubic& c : cubics) {
                    out.cubic_to(c.c1.x, c.c1.y, c.c2.x, c.c2.y, c.p3.x, c.p3.y);
                }
                if (cubics.empty()) out.line_to(s.p1.x, s.p1.y);
                current = s.p1;
                break;
            case SegmentKind::close:
                out.close();
                current = start;
                break;
        }
    }
    return out;
}

}  // namespace svgscene
