// Caret, hit-test and selection-band queries over the metrics of a text session.
#include <algorithm>
#include <limits>

#include "svgscene/core/scene.h"
#include "text/shaping/text_session_metrics.h"

namespace svgscene {
namespace {

double squared(double ax, double ay, double bx, double by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

bool answers_false(const std::function<bool()>& f) { return f && !f(); }

}  // namespace

CaretRect TextSessionMetrics::area_caret_rect(const TextSessionInputs& in) const {
    if (!in.editor || answers_false(in.caret_available)) return {};
    const bool trailing = in.trailing_caret && in.trailing_caret();
    return in.editor->area_caret_rect(trailing);
}

bool TextSessionMetrics::caret_segment(const TextSessionInputs& in, Point* top,
                                       Point* bottom) const {
    if (!top || !bottom || !in.editor) return false;
    if (in.on_path) {
        if (path_carets.empty()) return false;
        const PathCaret& f = path_carets[std::min(in.editor->caret, path_carets.size() - 1)];
        *top = {f.top_x, f.top_y};
        *bottom = {f.bottom_x, f.bottom_y};
        return true;
    }
    std::optional<CaretRect> r;
    if (in.area) {
        const CaretRect a = area_caret_rect(in);
        if (!a.valid) return false;
        r = a;
    } else if (multi_line && !lines.empty()) {
        r = in.editor->caret_on_lines(lines);
    } else {
        r = in.editor->caret_on_line(current_line);
    }
    if (!r) return false;
    *top = {r->x, r->top};
    *bottom = {r->x, r->top + r->height};
    return true;
}

double TextSessionMetrics::caret_x(const TextSessionInputs& in) const {
    if (!in.editor) return in.x;
    if (multi_line && !lines.empty()) {
        if (const auto r = in.editor->caret_on_lines(lines)) return r->x;
    }
    if (in.area) {
        const CaretRect a = area_caret_rect(in);
        if (a.valid) return a.x;
    }
    const auto& stops = current_line.stops;
    if (stops.empty()) return in.x;
    return in.editor->caret < stops.size() ? stops[in.editor->caret] : stops.back();
}

double TextSessionMetrics::caret_baseline(const TextSessionInputs& in) const {
    if (multi_line && !lines.empty() && in.editor && !baselines.empty())
        return baselines[std::min(in.editor->line_of_index(in.editor->caret),
                                  baselines.size() - 1)];
    if (in.area && in.editor) {
        const CaretRect a = area_caret_rect(in);
        if (a.valid) return a.top + 0.8 * a.height;
    }
    return in.y;
}

MetricsLine TextSessionMetrics::caret_line(const TextSessionInputs& in) {
    if (multi_line && in.editor && !lines.empty())
        return lines[std::min(in.editor->line_of_index(in.editor->caret), lines.size() - 1)];
    if (in.area && in.editor) {
        area_caret_line = {};
        const CaretRect a = area_caret_rect(in);
        if (a.valid) area_caret_line = {a.top, a.height, {a.x}};
        return area_caret_line;
    }
    return current_line;
}

std::size_t TextSessionMetrics::index_at_point(const TextSessionInputs& in, Point p,
                                               bool* trailing) const {
    if (trailing) *trailing = false;
    if (!in.editor) return 0;
    if (in.area) return in.editor->area_hit_test(p, trailing);
    if (!in.on_path)
        return multi_line ? in.editor->hit_test_lines(p, lines)
                          : in.editor->hit_test_lines(p, {current_line});
    if (path_carets.empty()) return 0;
    std::size_t best = 0;
    double best_d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < path_carets.size(); ++i) {
        const double d = squared(p.x, p.y, path_carets[i].base_x, path_carets[i].base_y);
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

bool TextSessionMetrics::boundary_left_of(const TextSessionInputs& in, Point p, std::size_t index,
                                          std::size_t* out) const {
    TextEditor* ed = in.editor;
    if (!ed || !out || ed->grapheme_count() == 0) return false;
    if (in.on_path) {
        if (path_carets.size() < 2 || index >= path_carets.size()) return false;
        constexpr double kFar = std::numeric_limits<double>::max();
        const auto dist = [&](std::size_t i) {
            return squared(p.x, p.y, path_carets[i].base_x, path_carets[i].base_y);
        };
        const bool has_before = index > 0, has_after = index + 1 < path_carets.size();
        if (!has_before && !has_after) return false;
        const double before = has_before ? dist(index - 1) : kFar;
        const double after = has_after ? dist(index + 1) : kFar;
        if (before < after) --index;
    } else {
        double x = 0;
        if (in.area) {
            ed->setCaretIndex(index);
            const CaretRect a = ed->area_caret_rect(false);
            if (!a.valid) return false;
            x = a.x;
        } else if (multi_line && !lines.empty()) {
            const std::size_t li = ed->line_of_index(index);
            if (li >= lines.size()) return false;
            const std::size_t at = ed->index_in_line(index);
            if (at >= lines[li].stops.size()) return false;
            x = lines[li].stops[at];
        } else {
            if (index >= current_line.stops.size()) return false;
            x = current_line.stops[index];
        }
        if (x > p.x) {
            if (index == 0) return false;
            --index;
        }
    }
    if (index >= ed->grapheme_count()) return false;
    *out = index;
    return true;
}

const std::vector<TextEditor::BoxSelRects>& TextSessionMetrics::chain_selection_bands(
    const TextSessionInputs& in) {
    static const std::vector<TextEditor::BoxSelRects> kEmpty;
    TextEditor* ed = in.editor;
    if (!in.metrics_enabled || !ed || !in.scene || !in.area || answers_false(in.caret_available) ||
        ed->sel_start == ed->sel_end)
        return kEmpty;
    const std::array<std::uint64_t, 6> keys = {ed->sel_start,      ed->sel_end, ed->text.size(),
                                               in.scene->revision, in.nid,      in.generation};
    if (bands_valid && keys == band_keys) return bands;
    {
        const TextPerfHooks* hooks = in.perf;
        const bool timed = hooks && hooks->stamp && hooks->end;
        const std::uint64_t stamp = timed ? hooks->stamp() : 0;
        bands = ed->chain_selection_rects();
        if (timed) hooks->end(stamp, "text: chain selection bands", 0);
    }
    band_keys = keys;
    bands_valid = true;
    return bands;
}

}  // namespace svgscene
