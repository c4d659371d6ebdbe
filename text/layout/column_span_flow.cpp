#include "text/layout/column_span_flow.h"

#include <algorithm>

#include "text/composer/run_list_composer.h"
#include "text/layout/cell_area_attrs.h"
#include "text/layout/layout_contexts.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

namespace {

constexpr std::int32_t kMaxSplit = 40;
constexpr int kBalanceProbes = 12;
constexpr double kBalanceTolerance = 0.05;

bool same_setting(const ColumnSpanGroup& g, const ResolvedParaAttrs& p) {
    if (p.span_column_type != g.kind) return false;
    return g.kind == 0 ||
           (p.span_split_column_count == g.count && p.span_min_space_before == g.min_space_before &&
            p.span_min_space_after == g.min_space_after &&
            p.split_inside_gutter == g.inside_gutter &&
            p.split_outside_gutter == g.outside_gutter);
}

std::int32_t spanned_columns(const ColumnSpanGroup& g, std::size_t columns) {
    const auto n = static_cast<std::int32_t>(columns);
    return std::clamp(g.count < 1 ? n : g.count, 1, std::max(n, 1));
}

bool splits(const ColumnSpanGroup& g) { return g.count >= 2 && g.count <= kMaxSplit; }

void refresh_bounds(LayoutCell& cell) {
    cell.spread_bounds = transformed_bounds(cell.to_spread, {cell.x, cell.y, cell.width, cell.height});
}

// Every cell's bottom held at `limit` (never above its top).
std::vector<LayoutCell> clamped(std::vector<LayoutCell> cells, double limit) {
    for (LayoutCell& cell : cells) {
        cell.height = std::max(0.0, std::min(limit, cell.y + cell.height) - cell.y);
        refresh_bounds(cell);
    }
    return cells;
}

}  // namespace

std::vector<ColumnSpanGroup> column_span_groups(const std::vector<ResolvedParaAttrs>& paragraphs,
                                                const std::vector<StoryRun>& runs,
                                                std::uint64_t first_run, std::uint64_t end_run,
                                                std::uint64_t first_paragraph,
                                                std::uint64_t end_paragraph) {
    (void)end_run;  // runs are searched up to the run count
    std::vector<ColumnSpanGroup> groups;
    const std::uint64_t end = std::min<std::uint64_t>(end_paragraph, paragraphs.size());
    for (std::uint64_t a = first_paragraph; a < end; ++a) {
        const ResolvedParaAttrs& p = paragraphs[a];
        if (!groups.empty() && same_setting(groups.back(), p)) {
            ++groups.back().paragraph_count;
            continue;
        }
        ColumnSpanGroup g;
        g.first_paragraph = a;
        g.paragraph_count = 1;
        g.kind = p.span_column_type;
        g.count = p.span_split_column_count;
        g.min_space_before = p.span_min_space_before;
        g.min_space_after = p.span_min_space_after;
        g.inside_gutter = p.split_inside_gutter;
        g.outside_gutter = p.split_outside_gutter;
        groups.push_back(g);
    }
    // Runs are in paragraph order: one walk finds every group's run range.
    std::vector<bool> found(groups.size(), false);
    for (std::uint64_t r = first_run; r < runs.size(); ++r) {
        const std::uint64_t para = runs[r].paragraph;
        const auto after = std::upper_bound(
            groups.begin(), groups.end(), para,
            [](std::uint64_t v, const ColumnSpanGroup& g) { return v < g.first_paragraph; });
        if (after == groups.begin()) continue;
        const auto gi = static_cast<std::size_t>(after - groups.begin() - 1);
        ColumnSpanGroup& g = groups[gi];
        if (para >= g.first_paragraph + g.paragraph_count) continue;
        if (!found[gi]) g.first_run = r;
        found[gi] = true;
        g.end_run = r + 1;
    }
    return groups;
}

void band_cell(std::vector<LayoutCell>& out, const LayoutCell& column, double x, double width,
               double top) {
    if (!(width > 0)) return;
    const double height = (column.y + column.height) - top;
    if (!(height > 0)) return;
    LayoutCell cell = column;
    cell.x = x;
    cell.width = width;
    cell.y = top;
    cell.height = height;
    refresh_bounds(cell);
    out.push_back(cell);
}

void band_cells(std::vector<LayoutCell>& out, const std::vector<LayoutCell>& columns,
                const ColumnSpanGroup& group, double top, std::uint64_t* narrow,
                bool right_to_left) {
    if (columns.empty()) return;
    if (group.kind == 1) {
        const auto d = static_cast<std::size_t>(spanned_columns(group, columns.size()));
        double left = columns[0].x;
        double right = columns[0].x + columns[0].width;
        for (std::size_t i = 1; i < d; ++i) {
            left = std::min(left, columns[i].x);
            right = std::max(right, columns[i].x + columns[i].width);
        }
        band_cell(out, columns[0], left, right - left, std::max(columns[0].y, top));
        return;
    }
    if (group.kind == 2 && splits(group)) {
        const double og = group.outside_gutter;
        const double ig = group.inside_gutter;
        for (const LayoutCell& column : columns) {
            const double c =
                (column.width - 2 * og - (group.count - 1) * ig) / static_cast<double>(group.count);
            if (!(c > 0)) {
                if (narrow) ++*narrow;
                continue;
            }
            for (std::int32_t i = 0; i < group.count; ++i) {
                const double step = og + i * (c + ig);
                const double x = right_to_left ? column.x + column.width - step - c : column.x + step;
                band_cell(out, column, x, c, std::max(column.y, top));
            }
        }
        return;
    }
    if (group.kind == 2 && narrow) ++*narrow;  // a split count the layout does not take
    for (const LayoutCell& column : columns)
        band_cell(out, column, column.x, column.width, std::max(column.y, top));
}

BandComposition compose_band(const SpanFlowInputs& in, const std::vector<LayoutCell>& cells,
                             const ColumnSpanGroup& group) {
    BandComposition result;
    result.text_bottoms.assign(cells.size(), 0);
    result.has_text.assign(cells.size(), 0);
    if (cells.empty()) return result;
    std::vector<svgscene::AreaAttrs> attrs;
    std::uint64_t wrapped = 0;
    build_cell_area_attrs(*in.document, cells, *in.paragraphs, false, in.overrides,
                          in.hyphen_exceptions, in.base_font, attrs, wrapped, nullptr, nullptr,
                          false, !in.right_to_left, nullptr, nullptr);
    const std::string align = group.first_paragraph < in.paragraphs->size()
                                  ? justification_code((*in.paragraphs)[group.first_paragraph].justification)
                                  : std::string("l");
    for (svgscene::AreaAttrs& a : attrs) {
        a.align = align;
        a.para_override_base = group.first_paragraph;
    }
    std::vector<svgscene::AreaRun> runs;
    for (std::uint64_t r = group.first_run; r < group.end_run && r < in.runs->size(); ++r) {
        svgscene::AreaRun run;
        run.text = (*in.runs)[r].text;
        run.font = (*in.runs)[r].attrs.area_font();
        runs.push_back(std::move(run));
    }
    std::vector<svgscene::AreaFrame> frames;
    for (const LayoutCell& cell : cells)
        frames.push_back({cell.x, cell.y, cell.width > 0 ? cell.width : 1,
                          cell.height > 0 ? cell.height : 1});
    const svgscene::AreaRunsReflow reflow =
        svgscene::reflow_area_runs(runs, frames, attrs, *in.measure, nullptr, nullptr);
    for (std::size_t i = 0; i < reflow.areas.size() && i < cells.size(); ++i) {
        const auto& lines = reflow.areas[i].reflow.lines;
        // An area the text never reached (nothing left at its start) holds no text of the group.
        if (lines.empty() || reflow.areas[i].available == 0 || reflow.areas[i].reflow.placeholder)
            continue;
        const svgscene::AreaTspan& last = lines.back();
        result.has_text[i] = 1;
        result.text_bottoms[i] = last.y - 0.8 * std::max(last.line_font_size, 0.0) + last.line_height;
        result.ok = true;
        result.last_cell = i;
    }
    result.overflow = reflow.overset;
    return result;
}

ColumnSpanFlow flow_column_spans(const SpanFlowInputs& in,
                                 const std::vector<ColumnSpanGroup>& groups) {
    ColumnSpanFlow out;
    const std::vector<LayoutCell>& chain = *in.chain_cells;
    if (chain.empty() || groups.empty()) return out;
    // Every band and probe asks for the same spreads' wrap obstacles: gather them once.
    const DocumentMemoScope memo(*in.document);
    std::int32_t frame_count = 0;
    for (const LayoutCell& cell : chain) {
        if (cell.frame < 0) return out;
        frame_count = std::max(frame_count, cell.frame + 1);
    }
    const auto frames = static_cast<std::size_t>(frame_count);
    std::vector<std::vector<LayoutCell>> per_frame(frames);
    for (const LayoutCell& cell : chain) per_frame[static_cast<std::size_t>(cell.frame)].push_back(cell);
    for (const auto& columns : per_frame)
        if (columns.empty()) return out;
    auto frame_top = [&](std::size_t f) { return per_frame[f].front().y; };
    auto frame_bottom = [&](std::size_t f) {
        return per_frame[f].back().y + per_frame[f].back().height;
    };

    std::vector<std::uint32_t> column_numbers(frames, 0);
    auto append = [&](const LayoutCell& cell, bool flag) {
        if (!(cell.width > 0) || !(cell.height > 0)) return false;
        LayoutCell kept = cell;
        kept.column = column_numbers[static_cast<std::size_t>(cell.frame)]++;
        out.cells.push_back(kept);
        out.cell_flags.push_back(flag ? 1 : 0);
        return true;
    };
    auto cut_at = [](std::vector<LayoutCell> cells, double bottom) {
        for (LayoutCell& cell : cells) {
            cell.height = std::max(0.0, bottom - cell.y);
            refresh_bounds(cell);
        }
        return cells;
    };

    std::size_t p = 0;
    double h = frame_top(0);
    bool open = false;
    for (std::size_t gi = 0; gi < groups.size() && p < frames; ++gi) {
        const ColumnSpanGroup& g = groups[gi];
        const bool last_group = gi + 1 == groups.size();
        const double before = g.kind != 0 ? g.min_space_before : 0;
        while (p < frames) {
            const double w = std::max(frame_top(p), h + before);
            std::vector<LayoutCell> band;
            band_cells(band, per_frame[p], g, w, &out.narrow_columns, in.right_to_left);
            std::vector<LayoutCell> rest;
            std::vector<std::size_t> rest_ends;  // running cell count after each later frame
            for (std::size_t f = p + 1; f < frames; ++f) {
                band_cells(rest, per_frame[f], g, frame_top(f), nullptr, in.right_to_left);
                rest_ends.push_back(band.size() + rest.size());
            }
            if (band.empty() && rest.empty()) {
                ++p;
                if (p < frames) h = frame_top(p);
                open = false;
                continue;
            }
            const std::size_t n = band.size();
            auto compose = [&](const std::vector<LayoutCell>& front) {
                std::vector<LayoutCell> all = front;
                all.insert(all.end(), rest.begin(), rest.end());
                return compose_band(in, all, g);
            };
            auto fits = [&](const BandComposition& r) {
                return r.ok && !r.overflow && r.last_cell < n;
            };
            BandComposition r = compose(band);
            const bool settled_here = fits(r);

            bool balanced = false;
            if (settled_here && n >= 2 && (g.kind == 2 || (g.kind == 0 && !last_group))) {
                double hi = 0;
                for (const LayoutCell& cell : band) hi = std::max(hi, cell.height);
                double lo = 0;
                for (int probe = 0; hi - lo > kBalanceTolerance && probe < kBalanceProbes; ++probe) {
                    const double mid = (hi + lo) * 0.5;
                    if (fits(compose(clamped(band, w + mid))))
                        hi = mid;
                    else
                        lo = mid;
                }
                std::vector<LayoutCell> tight = clamped(band, w + hi);
                BandComposition again = compose(tight);
                if (fits(again)) {
                    band = std::move(tight);
                    r = std::move(again);
                    balanced = true;
                }
            }

            // The frame where the group's text ends.
            std::size_t q = p;
            if (r.ok && r.last_cell >= n) {
                q = frames - 1;
                for (std::size_t k = 0; k < rest_ends.size(); ++k)
                    if (rest_ends[k] > r.last_cell) {
                        q = p + 1 + k;
                        break;
                    }
            }
            double b = w;
            if (r.ok) {
                b = q == p ? w : frame_top(q);
                // The composition's cells of frame q: the band for p, then each later frame's.
                const std::size_t k = q - p - 1;
                const std::size_t first = q == p ? 0 : (k == 0 ? n : rest_ends[k - 1]);
                const std::size_t end = q == p ? n : rest_ends[k];
                for (std::size_t i = first; i < end && i < r.has_text.size(); ++i)
                    if (r.has_text[i]) b = std::max(b, r.text_bottoms[i]);
            }
            const bool settled = r.ok && settled_here && (!last_group || g.kind != 0);

            SpanBandPlacement placement;
            placement.kind = g.kind;
            placement.frame = static_cast<std::int32_t>(p);
            placement.top = w;
            placement.settled = settled;
            placement.balanced = balanced;
            placement.first_cell = out.cells.size();
            placement.first_paragraph = g.first_paragraph;
            placement.paragraph_count = g.paragraph_count;
            placement.columns = g.kind == 1   ? spanned_columns(g, per_frame[p].size())
                                : g.kind == 2 ? (splits(g) ? g.count : 1)
                                              : static_cast<std::int32_t>(per_frame[p].size());

            bool first_flag = true;
            auto take = [&](const std::vector<LayoutCell>& cells) {
                for (const LayoutCell& cell : cells)
                    if (append(cell, first_flag)) first_flag = false;
            };
            // A group that does not settle keeps every frame to the chain's end.
            const std::size_t last_frame = settled ? q : frames - 1;
            take(settled && q == p ? cut_at(band, b) : band);
            for (std::size_t f = p + 1; f <= last_frame; ++f) {
                std::vector<LayoutCell> cells;
                band_cells(cells, per_frame[f], g, frame_top(f), nullptr, in.right_to_left);
                take(settled && f == q ? cut_at(cells, b) : cells);
            }
            placement.cell_count = out.cells.size() - placement.first_cell;
            placement.bottom = settled ? b : frame_bottom(q);
            out.bands.push_back(placement);
            if (g.kind == 1) ++out.span_bands;
            if (g.kind == 2) ++out.split_bands;
            if (balanced) ++out.balanced_bands;

            if (!settled) {
                // Its cells reach the chain's end: no frame is left for later groups.
                p = frames;
                open = false;
                break;
            }
            p = q;
            h = b + (g.kind != 0 ? g.min_space_after : 0);
            if (h >= frame_bottom(q) - 1e-9) {
                p = q + 1;
                if (p < frames) h = frame_top(p);
                open = false;
            } else {
                open = true;
            }
            break;
        }
    }
    if (open && p < frames) {
        const ColumnSpanGroup single;
        for (std::size_t f = p; f < frames; ++f) {
            std::vector<LayoutCell> cells;
            band_cells(cells, per_frame[f], single, f == p ? h : frame_top(f), nullptr,
                       in.right_to_left);
            for (const LayoutCell& cell : cells) append(cell, true);
        }
    }
    out.ok = !out.cells.empty();
    return out;
}

}  // namespace idml::proxy
