#include "text/story/line_finishing.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_conversion.h"
#include "text/story/bidi_text.h"

namespace idml::proxy {

std::uint8_t direction_code(std::string_view text) {
    if (text == "LeftToRightDirection") return 1;
    if (text == "RightToLeftDirection") return 2;
    return 0;
}

const std::vector<std::uint8_t>& ParagraphLevelsCache::levels_for(
    std::string_view block_text, std::uint64_t position, std::uint8_t base,
    const std::vector<std::uint64_t>& run_bounds, const std::vector<RangeContext>& contexts) {
    if (valid && direction == base && position >= start && position < end) return levels;
    const std::size_t at = std::min<std::size_t>(position, block_text.size());
    const std::size_t feed_before = at == 0 ? std::string_view::npos : block_text.rfind('\n', at - 1);
    start = feed_before == std::string_view::npos ? 0 : feed_before + 1;
    const std::size_t feed_after = block_text.find('\n', at);
    end = feed_after == std::string_view::npos ? block_text.size() : feed_after;
    end = std::max(end, start);
    direction = base;
    valid = true;

    std::vector<BidiOverride> overrides;
    for (const svgscene::RunPiece& piece : svgscene::runs_overlapping(run_bounds, start, end)) {
        if (piece.run >= contexts.size()) continue;
        const std::uint8_t code = direction_code(contexts[piece.run].attrs.character_direction);
        if (code != 0) overrides.push_back({piece.start - start, piece.end - start, code});
    }
    levels = paragraph_bidi_levels(block_text.substr(start, end - start), base != 0, overrides);
    return levels;
}

namespace {

// Marks that sit below their base letter move down (positive y) where the others move up.
bool mark_sits_below(std::uint32_t cp) {
    static constexpr std::uint32_t kSingles[] = {
        0x064D, 0x0650, 0x0655, 0x0656, 0x065C, 0x065F, 0x06E3, 0x06EA, 0x06ED, 0x05BB,
        0x05C5, 0x05C7, 0x0345, 0x034D, 0x034E, 0x0359, 0x035A, 0x035C, 0x035F, 0x0362};
    static constexpr std::pair<std::uint32_t, std::uint32_t> kRanges[] = {
        {0x05B0, 0x05B8}, {0x0316, 0x0319}, {0x031C, 0x0320}, {0x0323, 0x0333},
        {0x0339, 0x033C}, {0x0347, 0x0349}, {0x0353, 0x0356}};
    for (std::uint32_t s : kSingles)
        if (cp == s) return true;
    for (const auto& [lo, hi] : kRanges)
        if (cp >= lo && cp <= hi) return true;
    return false;
}

}  // namespace

std::vector<DiacriticAdjustment> diacritic_adjustments(std::string_view block_text,
                                                       const std::vector<LayoutSpan>& spans,
                                                       const std::vector<RangeContext>& contexts) {
    std::vector<DiacriticAdjustment> out;
    for (const LayoutSpan& span : spans) {
        if (span.context < 0 || static_cast<std::uint64_t>(span.context) >= contexts.size()) continue;
        if (span.start >= span.end || span.end > block_text.size()) continue;
        const ResolvedTextAttrs& a = contexts[static_cast<std::size_t>(span.context)].attrs;
        double base = 0;
        if (a.diacritic_position == "LoosePosition") {
            base = 150;
        } else if (a.diacritic_position == "MediumPosition") {
            base = 100;
        } else if (a.diacritic_position == "TightPosition") {
            base = 50;
        } else if (a.x_offset_diacritic == 0 && a.y_offset_diacritic == 0) {
            continue;  // a NaN offset compares unequal and so counts
        }
        const double size = a.point_size;
        for (std::size_t at = span.start; at < span.end;) {
            const auto [cp, next] = bidi_decode_utf8(block_text, at);
            if (bidi_class(cp) == kBidiNonSpacingMark) {
                const double shift = base * size / 1000;
                const double dx = a.x_offset_diacritic;
                const double dy = (mark_sits_below(cp) ? shift : -shift) - a.y_offset_diacritic;
                if (dx != 0 || dy != 0) out.push_back({at, dx, dy});
            }
            at = next;
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const DiacriticAdjustment& x, const DiacriticAdjustment& y) {
                         return x.offset < y.offset;
                     });
    return out;
}

KashidaPlan distribute_kashidas(std::string_view block_text, const std::vector<VisualRun>& runs,
                                const std::vector<RangeContext>& contexts,
                                const svgscene::AreaMeasureFn& measure, double extra_per_space,
                                std::int64_t space_count, double kashida_width) {
    KashidaPlan plan;
    if (!measure || !(extra_per_space > 0) || space_count < 1 || !(kashida_width > 0)) return plan;
    double budget = static_cast<double>(space_count) * extra_per_space;

    struct Candidate {
        std::size_t run;
        std::uint64_t offset;
        double width;
        std::int64_t count;
    };
    std::vector<Candidate> candidates;
    static const std::string kTatweel = "\xD9\x80";
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].level % 2 == 0) continue;
        for (const svgscene::RunPiece& range : runs[r].ranges) {
            if (range.run >= contexts.size()) continue;
            const ResolvedTextAttrs& attrs = contexts[range.run].attrs;
            if (attrs.kashidas == "KashidasOff") continue;
            if (range.end > block_text.size() || range.start >= range.end) continue;
            const std::string_view text = block_text.substr(range.start, range.end - range.start);
            const std::vector<std::size_t> offsets = kashida_candidates(text);
            if (offsets.empty()) continue;
            const double width = measure(kTatweel, attrs.area_font());
            if (!(width > 0)) continue;
            for (std::size_t o : offsets) candidates.push_back({r, range.start + o, width, 0});
        }
    }
    // A width from the file has no upper bound: convert it safely and keep the tatweels at one
    // place (and so the passes) few, or a tiny tatweel would fill memory with offsets.
    const std::int64_t whole = qv::truncate_to_int64(std::floor(kashida_width));
    const std::int64_t limit = std::min(whole >= 2 ? whole : 1, kMaxTatweelsPerPlace);
    bool placed = true;
    while (placed) {
        placed = false;
        for (Candidate& c : candidates) {
            if (c.count >= limit || c.width > budget) continue;
            ++c.count;
            budget -= c.width;
            ++plan.count;
            plan.width += c.width;
            placed = true;
        }
    }
    if (plan.count == 0) return plan;
    plan.per_run.assign(runs.size(), {});
    for (const Candidate& c : candidates)
        for (std::int64_t k = 0; k < c.count; ++k) plan.per_run[c.run].push_back(c.offset);
    for (auto& list : plan.per_run) std::sort(list.begin(), list.end());
    return plan;
}

void line_ranges(LayoutLine& line, const svgscene::AreaTspan& composed,
                 const std::vector<std::uint64_t>& run_bounds) {
    const std::uint64_t length =
        composed.text_end > composed.text_start ? composed.text_end - composed.text_start : 0;
    line.style_runs = svgscene::runs_overlapping(run_bounds, line.start, line.start + length);
    line.hyphenated = composed.hyphen_added;
    line.soft_hyphens_removed = composed.soft_hyphens_removed;
}

void attach_list_marker(LayoutLine& line, const svgscene::AreaTspan& composed,
                        const std::vector<ResolvedParaAttrs>& paragraphs, std::size_t paragraph) {
    if (composed.marker_text.empty() || paragraph >= paragraphs.size()) return;
    const std::shared_ptr<const ListMarker>& marker = paragraphs[paragraph].list_marker;
    if (!marker) return;
    line.list_marker = marker;
    line.list_marker_x = composed.marker_x;
    line.marker_anchor = composed.marker_anchor;
}

void copy_inline_items(LayoutLine& line, const svgscene::AreaTspan& composed, std::uint64_t base,
                       const std::vector<std::uint64_t>& run_bounds) {
    line.items.reserve(line.items.size() + composed.marks.size());
    for (const svgscene::AnnotMark& mark : composed.marks) {
        LineItem item;
        item.kind = mark.kind;
        item.start = mark.base_start + base;
        item.end = mark.base_end + base;
        item.x = mark.x;
        item.y = mark.y;
        item.ranges = svgscene::runs_overlapping(run_bounds, item.start, item.end);
        line.items.push_back(std::move(item));
    }
}

void finish_line(LayoutLine& line, std::uint64_t line_start, std::string_view block_text,
                 const std::vector<std::uint64_t>& run_bounds,
                 const std::vector<RangeContext>& contexts,
                 const std::vector<ResolvedParaAttrs>& paragraphs, std::size_t paragraph,
                 const svgscene::AreaMeasureFn& measure, ParagraphLevelsCache& cache) {
    const ResolvedParaAttrs* para = paragraph < paragraphs.size() ? &paragraphs[paragraph] : nullptr;
    line.rtl = para && para->paragraph_direction == "RightToLeftDirection";

    std::vector<DiacriticAdjustment> marks = diacritic_adjustments(block_text, line.spans, contexts);
    if (!marks.empty()) line.run.diacritics = std::move(marks);

    std::uint64_t end = line.spans.empty() ? line_start + line.text.size() : line.spans.back().end;
    end = std::min<std::uint64_t>(end, block_text.size());
    if (line_start >= end) return;

    const std::string_view slice = block_text.substr(line_start, end - line_start);
    bool directed = false;
    for (const LayoutSpan& span : line.spans) {
        if (span.context < 0 || static_cast<std::uint64_t>(span.context) >= contexts.size()) continue;
        if (direction_code(contexts[static_cast<std::size_t>(span.context)].attrs.character_direction) != 0)
            directed = true;
    }
    if (!has_right_to_left(slice) && !directed) return;
    if (!line.spans.empty()) {
        const LayoutSpan& first = line.spans.front();
        if (first.context >= 0 && static_cast<std::uint64_t>(first.context) < contexts.size() &&
            contexts[static_cast<std::size_t>(first.context)].attrs.vertical_glyphs)
            return;
    }

    const std::vector<std::uint8_t>& levels =
        cache.levels_for(block_text, line_start, line.rtl ? 1 : 0, run_bounds, contexts);
    if (line_start < cache.start) return;
    const std::uint64_t n = std::min<std::uint64_t>(levels.size(), end - cache.start);
    const std::uint64_t from = line_start - cache.start;
    if (from >= n) return;
    const std::vector<BidiRun> runs = line_bidi_runs(levels, from, n, line.rtl);
    if (runs.empty() || (runs.size() == 1 && runs[0].level % 2 == 0)) return;

    const std::size_t first_new = line.visual_runs.size();
    for (std::size_t index : visual_run_order(runs)) {
        VisualRun v;
        v.start = runs[index].start + cache.start;
        v.end = runs[index].end + cache.start;
        v.level = runs[index].level;
        v.ranges = svgscene::runs_overlapping(run_bounds, v.start, v.end);
        line.visual_runs.push_back(std::move(v));
    }
    if (!line.rtl || !(line.extra_per_space > 0)) return;
    const auto spaces = static_cast<std::int64_t>(std::count(line.text.begin(), line.text.end(), ' '));
    const std::vector<VisualRun> mine(line.visual_runs.begin() + static_cast<std::ptrdiff_t>(first_new),
                                      line.visual_runs.end());
    const KashidaPlan plan = distribute_kashidas(block_text, mine, contexts, measure,
                                                 line.extra_per_space, spaces, para->kashida_width);
    if (plan.count == 0) return;
    for (std::size_t i = 0; i < plan.per_run.size(); ++i)
        line.visual_runs[first_new + i].kashidas = plan.per_run[i];
    double extra = spaces > 0 ? (static_cast<double>(spaces) * line.extra_per_space - plan.width) /
                                    static_cast<double>(spaces)
                              : 0;
    if (std::fabs(extra) < 1e-9) extra = 0;
    line.extra_per_space = extra;
}

}  // namespace idml::proxy
