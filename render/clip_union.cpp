#include "render/clip_union.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

#include "render/render_helpers.h"

namespace svgscene {
namespace {

bool touching(const Rect& a, const Rect& b) {
    return !a.is_empty() && !b.is_empty() && a.left <= b.right && b.left <= a.right &&
           a.top <= b.bottom && b.top <= a.bottom;
}

// Unites the outlines (each with its own rule) into `out`; false when Clipper fails or the
// coordinates do not fit its integer range.
bool clipper_union(const std::vector<const Path*>& outlines, const std::vector<bool>& rules,
                   double pixel_size, gfx::Path& out) {
    double tolerance = std::max(pixel_size, 1e-9) / 4;
    double scale = 1 / tolerance;  // one integer unit per quarter device pixel
    const double limit = static_cast<double>(ClipperLib::hiRange) / 4;
    ClipperLib::Paths result;
    bool first = true;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        ClipperLib::Paths polys;
        for (const auto& ring : outlines[i]->flatten(tolerance)) {
            ClipperLib::Path poly;
            for (const Point& p : ring) {
                double x = std::round(p.x * scale), y = std::round(p.y * scale);
                if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > limit || std::fabs(y) > limit) {
                    return false;
                }
                poly.emplace_back(static_cast<ClipperLib::cInt>(x), static_cast<ClipperLib::cInt>(y));
            }
            if (poly.size() >= 3) polys.push_back(std::move(poly));
        }
        ClipperLib::PolyFillType ft = rules[i] ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero;
        if (first) {
            // Normalise the first operand under its own rule.
            ClipperLib::Clipper c;
            c.AddPaths(polys, ClipperLib::ptSubject, true);
            if (!c.Execute(ClipperLib::ctUnion, result, ft, ft)) return false;
            first = false;
            continue;
        }
        ClipperLib::Clipper c;
        c.AddPaths(result, ClipperLib::ptSubject, true);
        c.AddPaths(polys, ClipperLib::ptClip, true);
        ClipperLib::Paths next;
        if (!c.Execute(ClipperLib::ctUnion, next, ClipperLib::pftNonZero, ft)) return false;
        result = std::move(next);
    }
    if (result.empty()) return false;
    out = gfx::Path();
    for (const auto& poly : result) {
        for (std::size_t k = 0; k < poly.size(); ++k) {
            double x = static_cast<double>(poly[k].X) / scale, y = static_cast<double>(poly[k].Y) / scale;
            if (k == 0) out.move_to(x, y); else out.line_to(x, y);
        }
        out.close();
    }
    return true;
}

}  // namespace

bool union_mixed_rule_paths(const std::vector<Path>& outlines, const std::vector<bool>& even_odd,
                            double pixel_size, gfx::Path& out) {
    std::vector<const Path*> all;
    std::vector<bool> rules;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        all.push_back(&outlines[i]);
        rules.push_back(i < even_odd.size() && even_odd[i]);
    }
    if (all.empty() || !clipper_union(all, rules, pixel_size, out)) return false;
    out.set_fill_rule(gfx::FillRule::winding);
    return !out.empty();
}

bool union_same_rule_paths(const std::vector<Path>& outlines, const std::vector<bool>& even_odd,
                           bool rule_even_odd, double pixel_size, gfx::Path& out) {
    gfx::FillRule rule = rule_even_odd ? gfx::FillRule::even_odd : gfx::FillRule::winding;
    std::vector<const Path*> selected;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        bool eo = i < even_odd.size() && even_odd[i];
        if (eo == rule_even_odd) selected.push_back(&outlines[i]);
    }
    out = gfx::Path();
    out.set_fill_rule(rule);
    if (selected.empty()) return false;
    if (selected.size() == 1) {
        out = to_gfx_path(*selected[0], rule);
        out.set_fill_rule(rule);
        return !out.empty();
    }
    std::vector<Rect> bounds;
    for (const Path* p : selected) bounds.push_back(p->bounds());
    std::vector<bool> marked(selected.size(), false);
    for (std::size_t i = 0; i < selected.size(); ++i) {
        for (std::size_t j = i + 1; j < selected.size(); ++j) {
            if (touching(bounds[i], bounds[j])) marked[i] = marked[j] = true;
        }
    }
    gfx::Path appended;
    std::vector<const Path*> to_unite;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (marked[i]) {
            to_unite.push_back(selected[i]);
        } else {
            appended.append(to_gfx_path(*selected[i], rule));
        }
    }
    if (!to_unite.empty()) {
        gfx::Path united;
        std::vector<bool> rules(to_unite.size(), rule_even_odd);
        if (clipper_union(to_unite, rules, pixel_size, united)) {
            appended.append(united);
        } else {
            // The fallback: the outlines appended, overlaps following the fill rule.
            for (const Path* p : to_unite) appended.append(to_gfx_path(*p, rule));
        }
    }
    out = appended;
    out.set_fill_rule(rule);
    return !out.empty();
}

}  // namespace svgscene
