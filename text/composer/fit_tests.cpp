// Fit tests over the piecewise estimate, with exact fallbacks and verification.
#include "text/composer/fit_tests.h"

#include <algorithm>
#include <cmath>

#include "text/composer/composer_switches.h"

namespace svgscene {

double exact_line_width(const ExactWidthContext& c, std::size_t start, std::size_t end,
                        bool first_line) {
    if (!c.uses_tabs || !c.tab_layout_end) return measure_area_range(*c.measure, start, end);
    double x0 = c.area_left + (c.setup ? c.setup->indent_left : 0);
    if (first_line) {
        x0 += (c.setup ? c.setup->indent_first : 0) + c.drop_cap_offset;
    } else if (c.has_marker) {
        x0 = std::max(x0, c.marker_end);
    }
    return c.tab_layout_end(start, end, x0) - x0;
}

FitTests::FitTests(PieceWidthTable& pieces, const ExactWidthContext& exact)
    : verify(fit_verify_enabled()),
      log([](const std::string& line) { std::fputs(line.c_str(), stderr); }),
      pieces_(pieces),
      exact_(exact) {}

template <typename ExactWidth, typename ExactAnswer>
bool FitTests::decide(std::size_t first, std::size_t last, double extra, double limit,
                      ExactWidth exact_width, ExactAnswer exact_answer) {
    if (!pieces_.fit_by_pieces || first >= last) return exact_answer(exact_width());
    const double margin = pieces_.fit_margin;
    const double p = pieces_.piecewise_width(first, last);
    const double c = p + extra - limit;
    const bool decisive = std::fabs(c) > margin;
    if (!verify) return decisive ? c > 0 : exact_answer(exact_width());
    const double w = exact_width();
    const bool answer = exact_answer(w);
    const bool flip = decisive && (c > 0) != answer;
    if (!flip && std::fabs(p - w) <= 0.5 * margin) return answer;
    const RangeMeasureContext& m = pieces_.measure();
    const std::string& text = *m.text;
    const std::size_t shown = std::min({last - first, std::size_t{60},
                                        first < text.size() ? text.size() - first : 0});
    char head[256];
    std::snprintf(head, sizeof head,
                  "fit-verify: [%zu,%zu) pieces=%.6f exact=%.6f delta=%.6f threshold=%.6f "
                  "margin=%.4f%s \"",
                  static_cast<std::size_t>(first + m.base), static_cast<std::size_t>(last + m.base),
                  p, w, p - w, limit - extra, margin, flip ? " FLIP" : "");
    std::string line = head;
    line.append(text, std::min(first, text.size()), shown);
    line += "\"\n";
    if (log) log(line);
    return answer;
}

bool FitTests::overflows(std::size_t first, std::size_t last, double limit,
                         LazyExactWidth& exact) {
    return decide(
        first, last, 0, limit, [&] { return exact.get(); }, [&](double w) { return w > limit; });
}

bool FitTests::hyphen_overflows(std::size_t first, std::size_t last, double hyphen_width,
                                double limit) {
    return decide(
        first, last, hyphen_width, limit,
        [&] { return measure_area_range(*exact_.measure, first, last); },
        [&](double w) { return w + hyphen_width > limit; });
}

bool FitTests::reaches_zone(std::size_t first, std::size_t last, double available, double zone) {
    return decide(
        first, last, 0, available - zone,
        [&] { return measure_area_range(*exact_.measure, first, last); },
        [&](double w) { return zone >= available - w; });
}

std::optional<std::size_t> FitTests::last_fitting_break(const std::vector<std::size_t>& candidates,
                                                        std::size_t line_start, double limit,
                                                        std::size_t position,
                                                        bool first_line) const {
    std::optional<std::size_t> found;
    const std::size_t after = std::max(line_start, position);
    for (const std::size_t r : candidates) {
        if (r <= after) continue;
        const double width = exact_.uses_tabs
                                 ? exact_line_width(exact_, line_start, r, first_line)
                                 : measure_area_range(*exact_.measure, line_start, r);
        if (width > limit) break;
        found = r;
    }
    return found;
}

FitConfig fit_configuration(const FitConfigInput& in, const RangeMeasureContext& measure) {
    FitConfig out;
    if (!in.has_words || !in.compose_piecewise) return out;
    bool plain = false;
    if (in.rich) {
        plain = in.hooks && in.hooks->plain_range && in.hooks->run_key &&
                in.hooks->plain_range(in.paragraph_start + measure.base,
                                      in.paragraph_end + measure.base);
    } else if (in.area_font) {
        const AreaFont& f = *in.area_font;
        plain = !f.optical_kerning && f.case_transform == 0 && !f.small_caps && f.kern_value == 0;
    }
    if (!plain) return out;
    out.piecewise = true;
    out.fit_by_pieces = in.fit_pieces && !in.uses_tabs && !in.on_grid;
    out.fit_margin = 0.25 * line_height_basis(measure, in.paragraph_start, in.paragraph_end);
    return out;
}

}  // namespace svgscene
