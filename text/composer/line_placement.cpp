#include "text/composer/line_placement.h"

#include <algorithm>
#include <cmath>

#include "text/composer/area_value_checks.h"
#include "text/composer/first_baseline.h"
#include "text/composer/paragraph_callbacks.h"
#include "text/composer/tab_segments.h"

namespace svgscene {

AreaContentBox content_box(const AreaFrame& frame, const AreaAttrs& attrs) {
    AreaContentBox box;
    box.width = std::max(1.0, frame.width - attrs.inset_left - attrs.inset_right);
    box.height = std::max(1.0, frame.height - attrs.inset_top - attrs.inset_bottom);
    box.left = frame.x + attrs.inset_left;
    box.top = frame.y + attrs.inset_top;
    return box;
}

LinePlacer::LinePlacer(const AreaAttrs& attrs, const AreaContentBox& box, ParaPrepIO* io)
    : attrs_(attrs), box_(box), io_(io) {
    first_baseline = first_baseline_offset(attrs.first_baseline, attrs.first_baseline_min,
                                           attrs.font, attrs.font.size, attrs.leading);
}

void LinePlacer::stop_at(std::uint64_t offset) {
    overflowed = true;
    overflow_offset = offset;
}

double LinePlacer::snap(double y, const ComposedLine& line, const PlacementParagraph& paragraph,
                        GridSnap& grid) const {
    const ParaSetup& setup = *paragraph.setup;
    const double size = line.font_size;
    const bool line_qualifies = !setup.grid_first_line_only || line.first_in_paragraph;
    if (grid_counts(attrs_.layout_grid)) {
        const GridAlignMode mode = setup.grid_align != 0 ? static_cast<GridAlignMode>(setup.grid_align)
                                                         : attrs_.layout_grid.a;
        if (mode == 0 || !line_qualifies) return y;
        grid = GridSnap::frame;
        const double pitch = attrs_.layout_grid.l;
        const auto n = static_cast<double>(setup.grid_value);
        double origin = box_.top;
        double increment = pitch;
        if (setup.grid_value >= 2 && setup.grid_flag) {
            const auto k = static_cast<double>(paragraph.line_count);
            origin += (std::max(n, k) - k) * 0.5 * pitch;
        } else if (setup.grid_value >= 2) {
            origin += pitch * (n - 1) * 0.5;
            increment = pitch * n;
        }
        return snap_to_grid(y, size, mode, origin + grid_align_offset(mode, size) + 0.8 * size,
                            increment);
    }
    if (attrs_.has_baseline_grid && attrs_.grid_increment > 0 && setup.grid_align != 0 &&
        line_qualifies) {
        grid = GridSnap::baseline;
        return snap_to_grid(y, size, static_cast<GridAlignMode>(setup.grid_align),
                            attrs_.grid_start, attrs_.grid_increment);
    }
    return y;
}

std::size_t LinePlacer::place(std::vector<ComposedLine>& lines,
                              const PlacementParagraph& paragraph) {
    const ParaSetup& setup = *paragraph.setup;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ComposedLine& line = lines[i];
        double size = line_size ? line_size(line.start, line.next_start) : 0;
        if (!(size > 0)) size = attrs_.font.size;
        line.font_size = size;
        line.leading = paragraph_leading(setup, size);

        double y = 0;
        if (placed.empty()) {
            first_baseline = first_baseline_offset(attrs_.first_baseline, attrs_.first_baseline_min,
                                                   attrs_.font, size, line.leading);
            y = box_.top + first_baseline;
        } else {
            if (line.first_in_paragraph && (setup.break_before || setup.start_break)) {
                stop_at(line.start);
                return i;
            }
            const ComposedLine& last = placed.back();
            y = last.baseline + line.leading;
            if (line.first_in_paragraph) y += last_space_after_ + setup.space_before;
            for (const auto& [offset, height] : attrs_.blocks) {
                if (offset != line.start) continue;
                y = first_baseline_offset(attrs_.first_baseline, attrs_.first_baseline_min,
                                          attrs_.font, size, line.leading) +
                    (last.baseline - 0.8 * last.font_size + last.leading + height);
                break;
            }
        }
        GridSnap grid = GridSnap::none;
        y = snap(y, line, paragraph, grid);
        if (grid == GridSnap::frame) ++counters.frame_grid_snaps;
        if (grid == GridSnap::baseline) ++counters.baseline_grid_snaps;
        if (grid != GridSnap::none) grid_used = true;

        if (y > box_.bottom() + 0.01) {
            if (io_) io_->fit_high = std::min(io_->fit_high, y);
            stop_at(line.start);
            return i;
        }
        if (io_) io_->fit_low = std::max(io_->fit_low, y);
        const double drop = drop_cap_line_offset(paragraph.drop_cap, line.line_in_paragraph, setup,
                                                 paragraph.first_line_extra);
        line.baseline = y;
        const double text_start = (line.first_in_paragraph ? setup.indent_first : 0) +
                                  box_.left + setup.indent_left;
        line.left = drop + text_start;
        line.right = box_.left + box_.width - setup.indent_right -
                     (line.last_in_paragraph ? setup.last_line_indent : 0);
        if (line.first_in_paragraph && setup.has_marker()) {
            const MarkerPlacement m = place_list_marker(setup, box_.left, text_start);
            line.marker_text = setup.marker.text;
            line.marker_x = m.marker_x;
            line.marker_anchor = m.marker_anchor;
            line.left = drop + m.text_start;
        }
        placed.push_back(line);
        last_paragraph_ = line.paragraph;
        last_space_after_ = setup.space_after;
    }
    return lines.size();
}

void LinePlacer::apply_keep_options(const std::vector<ParaSetup>& setups,
                                    const std::vector<std::uint64_t>& line_counts,
                                    const std::function<ParaSetup(std::uint64_t)>& next_setup) {
    if (!overflowed || placed.empty()) return;
    auto setup_of = [&](std::uint64_t paragraph) {
        return paragraph < setups.size() ? setups[paragraph] : next_setup(paragraph);
    };
    const ComposedLine& last = placed.back();
    const std::uint64_t unplaced = last.last_in_paragraph ? last.paragraph + 1 : last.paragraph;
    const bool any_keep = std::any_of(setups.begin(), setups.end(),
                                      [](const ParaSetup& s) { return has_keep_options(s); });
    if (!any_keep && !setup_of(unplaced).keep_with_previous) return;

    const std::size_t rounds = placed.size();
    for (std::size_t round = 0; round < rounds; ++round) {
        const std::uint64_t t = placed.back().paragraph;
        const ParaSetup setup = setup_of(t);
        std::size_t m = 0;
        while (m < placed.size() && placed[placed.size() - 1 - m].paragraph == t) ++m;
        const ComposedLine& first_of_t = placed[placed.size() - m];
        const bool started = first_of_t.first_in_paragraph && (t > 0 || !attrs_.continued);

        if (placed.back().last_in_paragraph) {
            if (setup.keep_with_next < 1 && !setup_of(t + 1).keep_with_previous) return;
            m = 1;
        } else {
            if (!setup.keep_together) return;
            if (setup.keep_all) {
                if (!started) return;
            } else {
                const std::size_t k_first = setup.keep_first;
                const std::size_t k_last = setup.keep_last;
                if (!started || m >= k_first) {
                    const std::uint64_t n_t = t < line_counts.size() ? line_counts[t] : 0;
                    if (n_t == 0 || n_t <= m) return;
                    if (n_t - m >= k_last) return;
                    m = std::min<std::size_t>(k_last - (n_t - m), m);
                }
            }
            if (m == 0) return;
        }
        if (m >= placed.size()) {
            ++unmet_keeps;
            return;
        }
        overflow_offset = placed[placed.size() - m].start;
        placed.resize(placed.size() - m);
        pulled_back += static_cast<std::uint32_t>(m);
    }
}

double free_depth(const std::vector<ComposedLine>& lines, const AreaContentBox& box,
                  double base_leading, double first_baseline) {
    if (lines.empty()) return 0;
    const double first = lines.front().baseline;
    const double last = lines.back().baseline;
    return box.bottom() - (last - first + base_leading + (first - first_baseline));
}

namespace {

// Placed lines after the first that begin a paragraph.
std::size_t paragraph_starts_after_first(const std::vector<ComposedLine>& lines) {
    std::size_t p = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) p += lines[i].first_in_paragraph ? 1 : 0;
    return p;
}

}  // namespace

void LinePlacer::justify_vertically() {
    const std::string& mode = attrs_.valign;
    if (mode == "top" || !attrs_.wrap_shapes.empty() || grid_used || placed.empty()) return;
    const double f = free_depth(placed, box_, attrs_.leading, first_baseline);
    if (!(f > 0)) return;
    const std::size_t u = placed.size();
    if (mode == "center" || mode == "bottom") {
        const double shift = mode == "center" ? f * 0.5 : f;
        for (ComposedLine& l : placed) l.baseline += shift;
        return;
    }
    if (mode != "justify" || u < 2) return;
    const std::size_t p = paragraph_starts_after_first(placed);
    const double x = attrs_.vjustify_limit > 0 && p > 0
                         ? std::min(f / static_cast<double>(p), attrs_.vjustify_limit)
                         : 0;
    const double r = f - x * static_cast<double>(p);
    double paragraph_extra = 0;
    for (std::size_t i = 0; i < u; ++i) {
        if (i > 0 && placed[i].first_in_paragraph) paragraph_extra += x;
        placed[i].baseline +=
            paragraph_extra + r * static_cast<double>(i) / static_cast<double>(u - 1);
    }
}

AreaVerticalJustification justify_wrapped_area(const WrapRecomposition& wrap,
                                               const AreaAttrs& attrs,
                                               const AreaContentBox& box) {
    AreaVerticalJustification outcome;
    const std::string& mode = attrs.valign;
    if (mode == "top" || wrap.lines->empty()) return outcome;
    const std::size_t count = wrap.lines->size();
    const std::uint64_t overflow = *wrap.overflow_offset;
    auto depth = [&] {
        return free_depth(*wrap.lines, box, attrs.leading, *wrap.first_baseline);
    };
    auto unchanged = [&] {
        return wrap.lines->size() == count && *wrap.overflow_offset == overflow;
    };
    const double f = depth();
    if (!(f > 0)) return outcome;

    if (mode == "center" || mode == "bottom") {
        double shift = f;
        wrap.compose(f, 0, 0);
        if (!unchanged()) {
            double lo = 0;
            double hi = f;
            for (int i = 0; i < 8; ++i) {
                const double mid = 0.5 * (hi + lo);
                wrap.compose(mid, 0, 0);
                (unchanged() ? lo : hi) = mid;
            }
            shift = lo;
        }
        if (mode == "center") shift *= 0.5;
        wrap.compose(shift, 0, 0);
        outcome.applied = true;
        return outcome;
    }
    if (mode != "justify" || count < 2) return outcome;

    double e = 0, q = 0, good_e = 0, good_q = 0;
    bool finished = false;
    std::uint32_t rounds = 0;
    for (int round = 0; round < 12; ++round) {
        ++rounds;
        wrap.compose(0, e, q);
        const double g = depth();
        if (unchanged() && g >= -0.01) {
            good_e = e;
            good_q = q;
            if (g <= 0.01 || wrap.lines->size() == 1) {
                finished = true;
                break;
            }
            const std::size_t p = paragraph_starts_after_first(*wrap.lines);
            const double s = attrs.vjustify_limit > 0 && p > 0
                                 ? std::min(g / static_cast<double>(p),
                                            std::max(attrs.vjustify_limit - q, 0.0))
                                 : 0;
            e += (g - s * static_cast<double>(p)) / static_cast<double>(wrap.lines->size() - 1);
            q += s;
        } else {
            e = 0.5 * (good_e + e);
            q = 0.5 * (q + good_q);
            if (std::abs(e - good_e) < 1e-9 && std::abs(q - good_q) < 1e-9) break;
        }
    }
    if (!finished) {
        e = good_e;
        q = good_q;
        outcome.not_converged = true;
    }
    wrap.compose(0, e, q);
    outcome.iterations = rounds + 1;
    outcome.applied = e > 0 || q > 0;
    return outcome;
}

}  // namespace svgscene
