#include "projection/items/path_text.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "projection/items/number_text.h"

namespace idml::proxy {

namespace {

constexpr double kPi = 3.14159265358979323846;

PathPoint corner(double x, double y) {
    PathPoint p;
    p.anchor = {x, y};
    p.left = {x, y};
    p.right = {x, y};
    return p;
}

bool is_separator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class PathReader {
public:
    PathReader(std::string_view d, PathGeometry& out) : d_(d), out_(out) {}

    bool run() {
        for (;;) {
            skip();
            if (pos_ >= d_.size()) {
                finish();
                return !out_.subpaths.empty();
            }
            char command = 0;
            if (is_letter(d_[pos_])) {
                command = d_[pos_++];
            } else {
                // An implicit repeat: none at the start or after a close.
                if (last_ == 0 || last_ == 'Z' || last_ == 'z') return false;
                command = last_ == 'M' ? 'L' : last_ == 'm' ? 'l' : last_;
            }
            if (!apply(command) || overflow_) return false;
            last_ = command;
        }
    }

private:
    std::string_view d_;
    PathGeometry& out_;
    std::size_t pos_ = 0;
    std::vector<PathPoint> points_;
    bool open_ = true;
    double cx_ = 0, cy_ = 0;        // current point
    double sx_ = 0, sy_ = 0;        // subpath start
    char last_ = 0;
    bool overflow_ = false;
    bool closed_last_ = false;      // the last command was Z or z
    bool had_cubic_ = false, had_quad_ = false;
    double c2x_ = 0, c2y_ = 0;      // last cubic's second control point
    double qx_ = 0, qy_ = 0;        // last quadratic's control point

    void skip() {
        while (pos_ < d_.size() && is_separator(d_[pos_])) ++pos_;
    }

    bool number(double& out) {
        skip();
        std::size_t p = pos_;
        if (p < d_.size() && (d_[p] == '+' || d_[p] == '-')) ++p;
        std::size_t digits = 0;
        while (p < d_.size() && is_digit(d_[p])) ++p, ++digits;
        if (p < d_.size() && d_[p] == '.') {
            ++p;
            while (p < d_.size() && is_digit(d_[p])) ++p, ++digits;
        }
        if (digits == 0) return false;
        if (p < d_.size() && (d_[p] == 'e' || d_[p] == 'E')) {
            std::size_t q = p + 1;
            if (q < d_.size() && (d_[q] == '+' || d_[q] == '-')) ++q;
            std::size_t exp_digits = 0;
            while (q < d_.size() && is_digit(d_[q])) ++q, ++exp_digits;
            if (exp_digits > 0) p = q;
        }
        double value = 0;
        // A number that does not read as a finite double (1e999) fails the read.
        if (!parse_number(std::string(d_.substr(pos_, p - pos_)), value) || !std::isfinite(value))
            return false;
        out = value;
        pos_ = p;
        return true;
    }

    bool flag(bool& out) {
        skip();
        if (pos_ >= d_.size() || (d_[pos_] != '0' && d_[pos_] != '1')) return false;
        out = d_[pos_++] == '1';
        return true;
    }

    bool numbers(double* values, int count) {
        for (int i = 0; i < count; ++i)
            if (!number(values[i])) return false;
        return true;
    }

    void finish() {
        if (points_.empty()) return;
        if (!open_ && points_.size() > 1) {
            const PathPoint& last = points_.back();
            PathPoint& first = points_.front();
            if (last.anchor.x == first.anchor.x && last.anchor.y == first.anchor.y) {
                first.left = last.left;
                points_.pop_back();
            }
        }
        out_.subpaths.push_back(std::move(points_));
        out_.open.push_back(open_);
        out_.subpath_nodes.push_back(0);
        points_.clear();
    }

    // Relative offsets and reflections of finite numbers can still overflow: such a command
    // fails the parse instead of leaving an infinite point behind.
    bool finite(std::initializer_list<double> values) {
        for (double v : values) {
            if (!std::isfinite(v)) {
                overflow_ = true;
                return false;
            }
        }
        return true;
    }

    void line_to(double x, double y) {
        if (finite({x, y})) points_.push_back(corner(x, y));
    }

    void cubic_to(double x1, double y1, double x2, double y2, double x, double y) {
        if (!finite({x1, y1, x2, y2, x, y})) return;
        points_.back().right = {x1, y1};
        PathPoint p;
        p.anchor = {x, y};
        p.left = {x2, y2};
        p.right = {x, y};
        points_.push_back(p);
    }

    void quad_to(double qx, double qy, double x, double y) {
        const PathCoord p0 = points_.back().anchor;
        cubic_to(p0.x + 2.0 / 3.0 * (qx - p0.x), p0.y + 2.0 / 3.0 * (qy - p0.y),
                 x + 2.0 / 3.0 * (qx - x), y + 2.0 / 3.0 * (qy - y), x, y);
    }

    void arc_to(double rx, double ry, double rotation, bool large, bool sweep, double x2,
                double y2) {
        const PathCoord start = points_.back().anchor;
        const double x1 = start.x, y1 = start.y;
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        if (x2 == x1 && y2 == y1) return;
        if (rx < 1e-12 || ry < 1e-12) return line_to(x2, y2);
        const double phi = rotation * kPi / 180;
        const double cp = std::cos(phi), sp = std::sin(phi);
        const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
        const double x1p = cp * dx + sp * dy;
        const double y1p = -sp * dx + cp * dy;
        const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
        if (lambda > 1) {
            const double s = std::sqrt(lambda);
            rx *= s;
            ry *= s;
        }
        const double a = rx * rx * y1p * y1p, b = ry * ry * x1p * x1p;
        if (!(a + b > 0)) return line_to(x2, y2);
        double k0 = std::sqrt(std::max(0.0, rx * rx * ry * ry - a - b) / (a + b));
        if (large == sweep) k0 = -k0;
        const double cxp = k0 * rx * y1p / ry;
        const double cyp = -k0 * ry * x1p / rx;
        const double cx = cp * cxp - sp * cyp + (x1 + x2) / 2;
        const double cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
        const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
        const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
        const double theta1 = std::atan2(uy, ux);
        double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        if (sweep && delta < 0) delta += 2 * kPi;
        if (!sweep && delta > 0) delta -= 2 * kPi;
        // Huge radii overflow into a non-finite angle or centre: the arc degenerates to a line,
        // and the segment count below stays a small, defined number.
        if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) ||
            !std::isfinite(cy) || std::fabs(delta) < 1e-12)
            return line_to(x2, y2);
        const int n = std::min(4, std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-12))));
        const double step = delta / n;
        const double h = 4.0 / 3.0 * std::tan(step / 4);
        auto point = [&](double t) {
            return PathCoord{cx + rx * cp * std::cos(t) - ry * sp * std::sin(t),
                             cy + rx * sp * std::cos(t) + ry * cp * std::sin(t)};
        };
        auto deriv = [&](double t) {
            return PathCoord{-rx * cp * std::sin(t) - ry * sp * std::cos(t),
                             -rx * sp * std::sin(t) + ry * cp * std::cos(t)};
        };
        double t = theta1;
        for (int i = 0; i < n; ++i) {
            const double t2 = t + step;
            const PathCoord p1 = point(t), d1 = deriv(t);
            PathCoord p2 = point(t2);
            const PathCoord d2 = deriv(t2);
            if (i == n - 1) p2 = {x2, y2};
            const double c1x = p1.x + h * d1.x, c1y = p1.y + h * d1.y;
            const double c2x = point(t2).x - h * d2.x, c2y = point(t2).y - h * d2.y;
            if (!std::isfinite(c1x) || !std::isfinite(c1y) || !std::isfinite(c2x) ||
                !std::isfinite(c2y))
                return line_to(x2, y2);
            cubic_to(c1x, c1y, c2x, c2y, p2.x, p2.y);
            t = t2;
        }
    }

    bool apply(char command) {
        const bool rel = command >= 'a' && command <= 'z';
        const char upper = rel ? static_cast<char>(command - 'a' + 'A') : command;
        const double ox = rel ? cx_ : 0, oy = rel ? cy_ : 0;
        double v[7] = {0, 0, 0, 0, 0, 0, 0};
        bool large = false, sweep = false;
        switch (upper) {
            case 'M': case 'L': case 'T':
                if (!numbers(v, 2)) return false;
                break;
            case 'H': case 'V':
                if (!numbers(v, 1)) return false;
                break;
            case 'C':
                if (!numbers(v, 6)) return false;
                break;
            case 'S': case 'Q':
                if (!numbers(v, 4)) return false;
                break;
            case 'A':
                if (!numbers(v, 3) || !flag(large) || !flag(sweep) || !numbers(v + 5, 2))
                    return false;
                break;
            case 'Z':
                break;
            default:
                return false;
        }
        if (upper != 'M' && upper != 'Z' && points_.empty()) {
            // A drawing command right after a close starts a new subpath at the closed one's
            // start point, as SVG defines; anywhere else it has no current point.
            if (!closed_last_) return false;
            open_ = true;
            line_to(cx_, cy_);
        }
        const bool was_cubic = had_cubic_, was_quad = had_quad_;
        had_cubic_ = had_quad_ = false;
        closed_last_ = false;
        switch (upper) {
            case 'M':
                finish();
                open_ = true;
                cx_ = sx_ = v[0] + ox;
                cy_ = sy_ = v[1] + oy;
                line_to(cx_, cy_);
                return true;
            case 'L':
                cx_ = v[0] + ox;
                cy_ = v[1] + oy;
                line_to(cx_, cy_);
                return true;
            case 'H':
                cx_ = v[0] + ox;
                line_to(cx_, cy_);
                return true;
            case 'V':
                cy_ = v[0] + (rel ? cy_ : 0);
                line_to(cx_, cy_);
                return true;
            case 'C':
                cubic_to(v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy, v[4] + ox, v[5] + oy);
                c2x_ = v[2] + ox;
                c2y_ = v[3] + oy;
                cx_ = v[4] + ox;
                cy_ = v[5] + oy;
                had_cubic_ = true;
                return true;
            case 'S': {
                const double x1 = was_cubic ? 2 * cx_ - c2x_ : cx_;
                const double y1 = was_cubic ? 2 * cy_ - c2y_ : cy_;
                cubic_to(x1, y1, v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy);
                c2x_ = v[0] + ox;
                c2y_ = v[1] + oy;
                cx_ = v[2] + ox;
                cy_ = v[3] + oy;
                had_cubic_ = true;
                return true;
            }
            case 'Q':
                qx_ = v[0] + ox;
                qy_ = v[1] + oy;
                quad_to(qx_, qy_, v[2] + ox, v[3] + oy);
                cx_ = v[2] + ox;
                cy_ = v[3] + oy;
                had_quad_ = true;
                return true;
            case 'T': {
                const double qx = was_quad ? 2 * cx_ - qx_ : cx_;
                const double qy = was_quad ? 2 * cy_ - qy_ : cy_;
                qx_ = qx;
                qy_ = qy;
                quad_to(qx, qy, v[0] + ox, v[1] + oy);
                cx_ = v[0] + ox;
                cy_ = v[1] + oy;
                had_quad_ = true;
                return true;
            }
            case 'A':
                arc_to(v[0], v[1], v[2], large, sweep, v[5] + ox, v[6] + oy);
                cx_ = v[5] + ox;
                cy_ = v[6] + oy;
                return true;
            case 'Z':
                open_ = false;
                finish();
                cx_ = sx_;
                cy_ = sy_;
                closed_last_ = true;
                return true;
        }
        return false;
    }
};

}  // namespace

bool parse_svg_path_into(const std::string& d, PathGeometry& out) {
    out = PathGeometry{};
    if (d.empty()) return false;
    return PathReader(d, out).run();
}

PathGeometry line_path_geometry(double x1, double y1, double x2, double y2) {
    PathGeometry g;
    g.subpaths.push_back({corner(x1, y1), corner(x2, y2)});
    g.open.push_back(true);
    g.subpath_nodes.push_back(0);
    return g;
}

PathGeometry ellipse_path_geometry(double cx, double cy, double rx, double ry) {
    constexpr double kappa = 0.5522847498307936;
    const double kx = kappa * rx, ky = kappa * ry;
    auto pt = [](PathCoord a, PathCoord l, PathCoord r) {
        PathPoint p;
        p.anchor = a;
        p.left = l;
        p.right = r;
        return p;
    };
    PathGeometry g;
    g.subpaths.push_back({
        pt({cx - rx, cy}, {cx - rx, cy + ky}, {cx - rx, cy - ky}),
        pt({cx, cy - ry}, {cx - kx, cy - ry}, {cx + kx, cy - ry}),
        pt({cx + rx, cy}, {cx + rx, cy - ky}, {cx + rx, cy + ky}),
        pt({cx, cy + ry}, {cx + kx, cy + ry}, {cx - kx, cy + ry}),
    });
    g.open.push_back(false);
    g.subpath_nodes.push_back(0);
    return g;
}

PathGeometry rect_path_geometry(double x, double y, double width, double height) {
    PathGeometry g;
    g.subpaths.push_back({corner(x, y), corner(x, y + height), corner(x + width, y + height),
                          corner(x + width, y)});
    g.open.push_back(false);
    g.subpath_nodes.push_back(0);
    return g;
}

}  // namespace idml::proxy

namespace idml::proxy {

namespace {

void append_pair(std::string& out, const PathCoord& p) {
    out += number_text(p.x);
    out += ' ';
    out += number_text(p.y);
}

bool same(const PathCoord& a, const PathCoord& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

std::string path_data_text(const PathGeometry& geometry) {
    std::string out;
    for (std::size_t s = 0; s < geometry.subpaths.size(); ++s) {
        const std::vector<PathPoint>& points = geometry.subpaths[s];
        if (points.empty()) continue;
        const bool open = s >= geometry.open.size() || geometry.open[s];
        if (!out.empty()) out += ' ';
        out += "M ";
        append_pair(out, points[0].anchor);
        const std::size_t n = points.size();
        const std::size_t segments = open ? n - 1 : n;
        for (std::size_t i = 0; i < segments; ++i) {
            const PathPoint& a = points[i];
            const PathPoint& b = points[(i + 1) % n];
            if (same(a.right, a.anchor) && same(b.left, b.anchor)) {
                out += " L ";
                append_pair(out, b.anchor);
            } else {
                out += " C ";
                append_pair(out, a.right);
                out += ' ';
                append_pair(out, b.left);
                out += ' ';
                append_pair(out, b.anchor);
            }
        }
        if (!open) out += " Z";
    }
    return out;
}

}  // namespace idml::proxy
