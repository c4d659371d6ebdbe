#pragma once
// A drawing outline in double precision: move, line, cubic and close verbs (quadratics are raised
// to cubics on entry) and a fill rule. Built by the renderer from scene outlines, drawn and
// clipped by the canvas.

#include <cstdint>
#include <vector>

#include "gfx/matrix.h"

namespace gfx {

enum class FillRule : std::uint8_t { winding, even_odd };

struct Rect {
    double left = 1, top = 1, right = 0, bottom = 0;  // inverted = empty
    [[nodiscard]] bool is_empty() const { return !(left <= right && top <= bottom); }
    [[nodiscard]] bool intersects(const Rect& o) const {
        return !is_empty() && !o.is_empty() && left <= o.right && o.left <= right &&
               top <= o.bottom && o.top <= bottom;
    }
    void add(double x, double y);
    void unite(const Rect& o);
    void outset(double by);
};

class Path {
public:
    enum class Verb : std::uint8_t { move, line, cubic, close };

    void move_to(double x, double y);
    void line_to(double x, double y);
    void quad_to(double x1, double y1, double x2, double y2);
    void cubic_to(double x1, double y1, double x2, double y2, double x3, double y3);
    void close();
    // Appends another path's verbs (the fill rule stays this path's).
    void append(const Path& other);

    [[nodiscard]] bool empty() const { return verbs_.empty(); }
    [[nodiscard]] FillRule fill_rule() const { return rule_; }
    void set_fill_rule(FillRule rule) { rule_ = rule; }
    // Box of every point, control points included.
    [[nodiscard]] Rect bounds() const;
    // Box of every point mapped by m (control points included).
    [[nodiscard]] Rect mapped_bounds(const Matrix& m) const;
    // Length of the outline: each cubic measured between its chord and its control polygon.
    [[nodiscard]] double approximate_length() const;
    // Every coordinate finite.
    [[nodiscard]] bool is_finite() const;

    const std::vector<Verb>& verbs() const { return verbs_; }
    // Points: one per move or line, three per cubic, none for close.
    const std::vector<double>& coords() const { return coords_; }

private:
    std::vector<Verb> verbs_;
    std::vector<double> coords_;  // x, y pairs
    double last_x_ = 0, last_y_ = 0;
    FillRule rule_ = FillRule::winding;
};

}  // namespace gfx
