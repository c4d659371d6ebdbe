#pragma once
// Value types every scene computation measures and places things with: points, rectangles with
// an explicit empty state, SVG-order affine matrices and the segment list of an outline.

#include <cstdint>
#include <string>
#include <vector>

namespace svgscene {

struct Point {
    double x = 0;
    double y = 0;
};

// left/top are the minimum corner (y points down). Empty when right < left or top > bottom;
// the canonical empty rectangle is (1, 1, 0, 0) and every accumulation starts from it.
struct Rect {
    double left = 1;
    double top = 1;
    double right = 0;
    double bottom = 0;

    static Rect empty_rect() { return Rect{}; }
    bool is_empty() const { return right < left || top > bottom; }
    double width() const { return right - left; }
    double height() const { return bottom - top; }

    void add_point(double x, double y);
    void add_point_pt(Point p) { add_point(p.x, p.y); }
    void unite(const Rect& other);
    [[nodiscard]] Rect clipped_to(const Rect& clip) const;
};

bool operator==(const Rect& a, const Rect& b);

// Intersection of two clip rectangles where empty means "no clip"; disjoint rectangles give a
// zero-size rectangle so that the combined clip excludes everything.
[[nodiscard]] Rect combine_clip_rects(const Rect& a, const Rect& b);

// (a b c d e f) as in SVG's matrix(); maps (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Mat3 {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // A × B: applies B first, then A.
    [[nodiscard]] static Mat3 concat(const Mat3& A, const Mat3& B);
    [[nodiscard]] static Mat3 translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    [[nodiscard]] static Mat3 scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    [[nodiscard]] static Mat3 rotate(double deg);
    [[nodiscard]] static Mat3 rotate_about(double deg, double cx, double cy);
    [[nodiscard]] static Mat3 skew_x(double deg);
    [[nodiscard]] static Mat3 skew_y(double deg);

    bool is_identity() const;
    Point map(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    [[nodiscard]] Rect map_rect(const Rect& r) const;
    double det() const { return a * d - b * c; }
    // Expresses N, given in the space this matrix maps into, in this matrix's own space
    // (this⁻¹ × N × this). False, with out = N, when this is the identity or singular.
    bool conjugate(const Mat3& N, Mat3& out) const;
    // The inverse; false (and out unchanged) when singular or not finite.
    bool invert(Mat3& out) const;
    // Inverse of m's linear part with zero translation; identity when |det| < 1e-12. Turns an
    // offset measured where m maps to into the same offset in m's own space.
    [[nodiscard]] static Mat3 linear_inverse(const Mat3& m);
};

bool operator==(const Mat3& x, const Mat3& y);

enum class SegmentKind : std::uint8_t { move = 0, line = 1, quadratic = 2, cubic = 3, arc = 4, close = 5 };

// One drawing command in absolute coordinates; fields a kind does not use are zero.
struct Segment {
    SegmentKind kind = SegmentKind::move;
    Point p1, p2, p3;
    double rx = 0, ry = 0;
    double rotation = 0;
    bool large_arc = false;
    bool sweep = false;

    // The point at which the segment leaves the pen; (0, 0) for close.
    Point end_point() const;
};

struct Cubic {
    Point p0, c1, c2, p3;
};

// The outline of one element. `ok`/`error_offset` report where path data stopped parsing.
struct Path {
    std::vector<Segment> segments;
    bool ok = true;
    std::size_t error_offset = 0;
    // Set on every path this library makes and carried along with it; read only by callers
    // outside the geometry code.
    bool scene_made = true;

    bool empty() const { return segments.empty(); }

    // Maps the path through m in place; `tolerance` is the arc tolerance wanted after mapping.
    void transform(const Mat3& m, double tolerance);
    [[nodiscard]] std::vector<Cubic> to_cubics(double tolerance) const;
    // Exact box of the curves (arcs at 0.01); control points off the curve do not count.
    [[nodiscard]] Rect bounds() const;
    [[nodiscard]] std::vector<std::vector<Point>> flatten(double tolerance) const;
    bool contains(Point p, bool even_odd, double tolerance) const;
    // Absolute path data with numbers written "%.6g".
    [[nodiscard]] std::string to_path_data() const;
};

struct TransformParts {
    double rotation = 0;
    double skew = 0;
    double scale_x = 1;
    double scale_y = 1;
    bool flip_x = false;
    bool flip_y = false;
    bool degenerate = false;
};

[[nodiscard]] TransformParts decompose_linear(double a, double b, double c, double d);
[[nodiscard]] TransformParts decompose_transform(const Mat3& m);

// Signed angle in degrees of a drag about `centre`, in (-180, 180]; snapped to 45° on request.
[[nodiscard]] double drag_angle(Point centre, Point from, Point to, bool snap);

[[nodiscard]] double distance(Point p, Point q);

// Signed angle in radians from u to v; 0 when either has zero length.
[[nodiscard]] double vector_angle(Point u, Point v);

// Distance of `p` from the infinite line through `start` along `chord`, or from `start` when the
// chord is degenerate (squared length below 1e-18).
[[nodiscard]] double distance_to_chord(Point p, Point start, Point chord, double chord_len_sq);

// A copy with every byte lower-cased (ASCII only; locale independent).
[[nodiscard]] std::string lowercase_copy(const std::string& text);

}  // namespace svgscene
