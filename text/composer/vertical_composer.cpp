#include "text/composer/vertical_composer.h"

#include <algorithm>
#include <vector>

#include "text/composer/annotations.h"
#include "text/composer/area_composer.h"
#include "text/composer/area_text_scan.h"
#include "text/composer/area_value_checks.h"
#include "text/composer/character_classes.h"
#include "text/composer/spacing_values.h"
#include "text/composer/turned_measure.h"
#include "text/composer/vertical_measure.h"

namespace svgscene {

namespace {

bool set_as_space(std::uint32_t c) { return c == '\t' || c == ' ' || c == 0xAD; }

bool tcy_candidate(std::uint32_t c, const AreaFont& f) {
    if (c >= '0' && c <= '9') return true;
    return f.auto_tcy_roman && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

bool warichu_font(const AreaFont& f) {
    return f.annotation && f.annotation->warichu_on && f.annotation->warichu_lines >= 1 &&
           f.annotation->warichu_size > 0;
}

// One line turned into a column of glyph groups.
class ColumnTurner {
public:
    ColumnTurner(const std::string& text, const AreaAttrs& attrs, const AreaMeasureFn& measure,
                 const AreaStyleHooks* hooks, AreaReflow& result)
        : text_(text), attrs_(attrs), measure_(measure), hooks_(hooks), result_(result) {
        grid_on_ = grid_counts(attrs.layout_grid);
        cell_ = attrs.layout_grid.c;
    }

    void turn(AreaTspan& line, double mirror_width) {
        const double em = line.line_font_size > 0 ? line.line_font_size : attrs_.font.size;
        d_ = line.y - 0.8 * em + 0.5 * line.line_height;
        if (attrs_.vertical_rl) d_ = mirror_width - d_;
        em_ = em;

        struct Piece {
            double x;
            std::size_t start, end;
        };
        std::vector<Piece> pieces;
        for (const TabSegment& s : line.tab_segments) {
            if (s.start < s.end && s.end <= text_.size()) pieces.push_back({s.x, s.start, s.end});
        }
        if (line.tab_segments.empty()) {
            const std::size_t end = std::min<std::size_t>(line.text_end, text_.size());
            pieces.push_back({line.x, std::min<std::size_t>(line.text_start, end), end});
        }
        std::vector<StyledPiece> groups;
        double column_start = d_;
        bool first = true;
        for (const Piece& p : pieces) {
            const double sum = advance_of(p.start, p.end);
            double w = p.x;
            if (line.text_anchor == "middle") w -= sum * 0.5;
            if (line.text_anchor == "end") w -= sum;
            if (first) column_start = w;
            first = false;
            walk(p.start, p.end, w, groups);
        }
        if (line.hyphen_added && !groups.empty()) {
            const StyledPiece last = groups.back();
            StyledPiece h;
            h.text = "-";
            h.font_size = last.font_size;
            h.start = h.end = last.end;
            h.x = d_ - last.font_size * 0.3;
            h.y = last.y + last.font_size;
            h.rotation = 90;
            groups.push_back(std::move(h));
        }
        line.vertical = true;
        line.styled_pieces = std::move(groups);
        line.has_styled_pieces = !line.styled_pieces.empty();
        line.tab_segments.clear();
        line.text_anchor.clear();
        line.marker_text.clear();
        line.x = d_;
        line.y = pieces.empty() ? d_ : column_start;
    }

private:
    AreaFont font_at(std::size_t offset) const {
        if (hooks_ && hooks_->font_at) return hooks_->font_at(offset + hooks_->base_offset);
        return attrs_.font;
    }

    double width(std::size_t from, std::size_t to, const AreaFont& f) const {
        return measure_ ? measure_(text_.substr(from, to - from), f) : 0.0;
    }

    // The advance of [start, end) along the column, soft hyphens left out.
    double advance_of(std::size_t start, std::size_t end) const {
        double sum = 0;
        const std::vector<AnnotSegment> stretches = annotated_segments(
            text_, start, end, hooks_, hooks_ ? hooks_->base_offset : 0);
        std::size_t at = start;
        auto singly = [&](std::size_t until) {
            while (at < until) {
                const std::size_t c = at;
                if (soft_hyphen_at(text_, c)) {
                    at += 2;
                    continue;
                }
                (void)decode_utf8(text_, at);
                sum += vertical_advance(text_, c, std::min(at, until), font_at(c), measure_,
                                        attrs_.layout_grid);
            }
        };
        const AreaMeasureFn turned = vertical_string_extent(measure_, attrs_.layout_grid);
        for (const AnnotSegment& s : stretches) {
            singly(s.start);
            const AreaFont f = font_at(s.start);
            const double plain =
                vertical_advance(text_, s.start, s.end, f, measure_, attrs_.layout_grid);
            sum += annotated_extent(*s.annotation, s.base_text, f, turned, plain, nullptr, nullptr);
            at = std::max(at, s.end);
        }
        singly(end);
        return sum;
    }

    void walk(std::size_t start, std::size_t end, double& w, std::vector<StyledPiece>& groups) {
        std::size_t at = start;
        bool previous_tcy_candidate = false;
        auto group = [&](std::size_t from, std::size_t to, double x, double y, double rotate,
                         double size, bool upright) {
            StyledPiece g;
            g.x = x;
            g.y = y;
            g.rotation = rotate;
            g.font_size = size;
            g.start = from;
            g.end = to;
            g.text = text_.substr(from, to - from);
            g.flag = upright;
            groups.push_back(std::move(g));
            return &groups.back();
        };
        while (at < end) {
            if (soft_hyphen_at(text_, at) && at + 2 <= end) {
                at += 2;  // removed by the composer: no group, no advance
                previous_tcy_candidate = false;
                continue;
            }
            const std::size_t from = at;
            const AreaFont f = font_at(from);
            const double j = f.size > 0 ? f.size : em_;
            std::size_t next = at;
            const std::uint32_t c = decode_utf8(text_, next);
            next = std::min(next, end);

            // Automatic tate-chu-yoko: a short run of digits (or letters) set in one cell.
            std::size_t group_end = 0;
            bool tcy = false;
            if (!f.tate_chu_yoko && f.auto_tcy_digits >= 1 && tcy_candidate(c, f) &&
                !previous_tcy_candidate) {
                std::size_t run_end = next;
                std::size_t count = 1;
                while (run_end < end) {
                    std::size_t probe = run_end;
                    const std::uint32_t d = decode_utf8(text_, probe);
                    const AreaFont g = font_at(run_end);
                    if (g.tate_chu_yoko || g.auto_tcy_digits != f.auto_tcy_digits ||
                        g.auto_tcy_roman != f.auto_tcy_roman || !tcy_candidate(d, g)) {
                        break;
                    }
                    run_end = std::min(probe, end);
                    ++count;
                }
                if (count <= static_cast<std::size_t>(f.auto_tcy_digits)) {
                    tcy = true;
                    group_end = run_end;
                    ++result_.counters.auto_tcy_groups;
                }
            }
            previous_tcy_candidate = tcy_candidate(c, f);

            if (!tcy && !f.tate_chu_yoko && warichu_font(f)) {
                std::size_t stretch_end = next;
                while (stretch_end < end && font_at(stretch_end).annotation == f.annotation) {
                    std::size_t probe = stretch_end;
                    (void)decode_utf8(text_, probe);
                    stretch_end = std::min(probe, end);
                }
                const double plain =
                    vertical_advance(text_, from, stretch_end, f, measure_, attrs_.layout_grid);
                const double extent = annotated_extent(
                    *f.annotation, text_.substr(from, stretch_end - from), f,
                    vertical_string_extent(measure_, attrs_.layout_grid), plain, nullptr, nullptr);
                StyledPiece* g = group(from, stretch_end, d_, j * 0.8 + w, f.character_rotation,
                                       extent > 0 ? extent : j, false);
                g->text.clear();
                w += extent;
                at = stretch_end;
                continue;
            }
            if (!tcy && f.tate_chu_yoko) {
                tcy = true;
                group_end = next;
                while (group_end < end && font_at(group_end).tate_chu_yoko) {
                    std::size_t probe = group_end;
                    (void)decode_utf8(text_, probe);
                    group_end = std::min(probe, end);
                }
            }
            if (tcy) {
                double a = width(from, group_end, f);
                const double cell = grid_on_ ? cell_ : j;
                double scale = 100;
                if (a > cell * 1.000000001) {
                    scale = cell * 100 / a;
                    a = cell;
                    ++result_.counters.compressed_tcy_groups;
                }
                StyledPiece* g = group(from, group_end, d_ - a * 0.5 + f.tate_chu_yoko_x_offset,
                                       j * 0.8 + w + f.tate_chu_yoko_y_offset,
                                       f.character_rotation, j, true);
                g->scale = scale;
                w += grid_on_ ? cell_ : j;
                at = group_end;
                continue;
            }
            const double m = width(from, next, f);
            if (set_as_space(c)) {
                if (f.rotate_single_byte) {
                    group(from, next, d_ - m * 0.5, j * 0.8 + w, f.character_rotation, j, false);
                } else {
                    group(from, next, d_ - j * 0.3, w, f.character_rotation + 90, j, false);
                }
                w += m;
            } else if (is_wide(c) || f.rotate_single_byte) {
                group(from, next, d_ - m * 0.5, j * 0.8 + w, f.character_rotation, j, true);
                if (grid_on_) {
                    w += cell_;
                    ++result_.counters.grid_fitted_glyphs;
                } else {
                    w += j + letter_spacing_px(f);
                }
            } else {
                group(from, next, d_ - j * 0.3, w, f.character_rotation + 90, j, false);
                w += m;
            }
            at = next;
        }
    }

    const std::string& text_;
    const AreaAttrs& attrs_;
    const AreaMeasureFn& measure_;
    const AreaStyleHooks* hooks_;
    AreaReflow& result_;
    bool grid_on_ = false;
    double cell_ = 0;
    double d_ = 0;
    double em_ = 0;
};

}  // namespace

AreaAttrs turned_attrs(const AreaAttrs& attrs, const AreaFrame& frame) {
    const bool mirror = attrs.vertical_rl;
    const double mirror_width = 2 * frame.x + frame.width;
    AreaAttrs t = attrs;
    t.vertical = false;
    t.vertical_rl = false;
    // The inset list runs top, right, bottom, left; the turned area's x axis is the column.
    t.inset_left = attrs.inset_top;
    t.inset_right = attrs.inset_bottom;
    t.inset_bottom = mirror ? attrs.inset_left : attrs.inset_right;
    t.inset_top = mirror ? attrs.inset_right : attrs.inset_left;
    for (AreaWrapRect& r : t.wrap_shapes) {
        const AreaWrapRect o = r;
        r = {o.y, mirror ? mirror_width - (o.x + o.width) : o.x, o.height, o.width};
    }
    return t;
}

AreaReflow reflow_area_vertical(const std::string& text, const AreaFrame& frame,
                                const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                const AreaStyleHooks* hooks) {
    const double mirror_width = 2 * frame.x + frame.width;
    const AreaFrame turned_frame{frame.y, frame.x, frame.height, frame.width};
    const AreaAttrs turned = turned_attrs(attrs, frame);
    const AreaMeasureFn turned_measure = vertical_string_extent(measure, attrs.layout_grid);

    AreaStyleHooks turned_hooks;
    const AreaStyleHooks* use_hooks = nullptr;
    VerticalMeasureContext vertical{&text, hooks ? hooks->base_offset : 0, hooks, &measure,
                                    attrs.layout_grid};
    if (hooks && hooks->has_span_hooks()) {
        turned_hooks = *hooks;
        turned_hooks.measure_range = [&vertical](std::size_t s, std::size_t e, const AreaFont& f) {
            return vertical_range_extent(vertical, s, e, f);
        };
        use_hooks = &turned_hooks;
    }
    AreaReflow result = reflow_area_horizontal(text, turned_frame, turned, turned_measure,
                                               use_hooks, nullptr, nullptr);
    result.counters.grid_fitted_glyphs = 0;
    ColumnTurner turner(text, attrs, measure, hooks, result);
    for (AreaTspan& line : result.lines) turner.turn(line, mirror_width);
    return result;
}

}  // namespace svgscene
