#include "text/composer/annotation_marks.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "text/composer/area_text_scan.h"
#include "text/composer/even_spacing.h"

namespace svgscene {

namespace {

double width_of(const AreaMeasureFn& measure, const std::string& text, const AreaFont& font) {
    return measure && !text.empty() ? measure(text, font) : 0.0;
}

// The characters of `text` as byte ranges (a stray byte is a character of its own).
std::vector<std::pair<std::size_t, std::size_t>> characters(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        (void)decode_utf8(text, at);
        if (at <= from) at = from + 1;
        out.emplace_back(from, std::min(at, text.size()));
    }
    return out;
}

// Characters that never carry a kenten mark.
bool unmarked(std::uint32_t cp) {
    return cp == 0x09 || cp == 0x20 || cp == 0xA0 || cp == 0xAD || cp == 0x3000;
}

bool ruby_has_content(const AreaAnnot& a) { return a.ruby_on && !a.ruby_text.empty(); }

std::string kenten_text(const AreaAnnot& a) {
    return a.kenten_kind == 11 ? a.kenten_character : kenten_mark(a.kenten_kind);
}

AnnotMark mark_of(std::int32_t kind, double x, double y, double size, std::string text) {
    AnnotMark m;
    m.kind = kind;
    m.x = x;
    m.y = y;
    m.size = size;
    m.text = std::move(text);
    return m;
}

void style_mark(AnnotMark& m, double x_scale, double y_scale, const std::string& fill,
                const std::string& family, const std::string& weight, const std::string& style) {
    m.x_scale = x_scale;
    m.y_scale = y_scale;
    m.fill = fill;
    m.family = family;
    m.weight = weight;
    m.style = style;
}

// Width of text[start, end) by the hooks' range measure (story offsets) or the base font.
class RangeWidth {
public:
    RangeWidth(const std::string& text, const AreaAttrs& attrs, const AreaMeasureFn& measure,
               const AreaStyleHooks& hooks)
        : text_(text), attrs_(attrs), measure_(measure), hooks_(hooks) {}

    double operator()(std::size_t start, std::size_t end) const {
        end = std::min(end, text_.size());
        if (start >= end) return 0;
        if (hooks_.measure_range)
            return hooks_.measure_range(start + hooks_.base_offset, end + hooks_.base_offset,
                                        attrs_.font);
        return width_of(measure_, text_.substr(start, end - start), attrs_.font);
    }

private:
    const std::string& text_;
    const AreaAttrs& attrs_;
    const AreaMeasureFn& measure_;
    const AreaStyleHooks& hooks_;
};

void mark_fragment(AreaTspan& line, const std::string& text, const AreaMeasureFn& measure,
                   const AreaStyleHooks& hooks, const RangeWidth& width, AreaReflow& reflow) {
    if (line.font_size > 0) return;  // a drop cap or other fragment with its own size
    const std::vector<AnnotSegment> segments =
        annotated_segments(text, line.text_start, line.text_end, &hooks, hooks.base_offset);
    if (segments.empty()) return;
    double x0 = line.x;
    if (line.text_anchor == "middle") x0 -= width(line.text_start, line.text_end) * 0.5;
    else if (line.text_anchor == "end") x0 -= width(line.text_start, line.text_end);
    for (const AnnotSegment& seg : segments) {
        double u = x0 + (seg.start > line.text_start ? width(line.text_start, seg.start) : 0.0);
        double a = width(seg.start, seg.end);
        const AreaFont font = hooks.font_at(seg.start + hooks.base_offset);
        std::vector<StyledPiece*> inside;
        if (line.has_styled_pieces) {
            for (StyledPiece& p : line.styled_pieces)
                if (p.start >= seg.start && p.start < seg.end) inside.push_back(&p);
        }
        if (!inside.empty()) {
            double lo = inside.front()->x;
            double hi = -1e300;
            for (const StyledPiece* p : inside) lo = std::min(lo, p->x);
            for (const StyledPiece* p : inside)
                hi = std::max(hi, p->x + width_of(measure, p->text, font));
            u = lo;
            a = hi - u;
        }
        const AreaAnnot& ann = *seg.annotation;
        if (warichu_has_content(ann)) {
            if (!seg.starts_new) {
                ++reflow.skipped_annotations;
                continue;
            }
            place_warichu(seg, font, measure, u, a, line.y, reflow, line);
            for (StyledPiece* p : inside) p->text.clear();
            continue;
        }
        if (!line.has_styled_pieces) a = width_of(measure, seg.base_text, font);
        if (ruby_has_content(ann)) {
            if (seg.starts_new) place_ruby(seg, font, measure, u, a, line.y, reflow, line);
            else ++reflow.skipped_annotations;
        }
        if (ann.kenten_kind != 0 && !kenten_text(ann).empty())
            place_kenten(seg, font, measure, u, line.y, reflow, line);
    }
}

// The ruby characters of `a` as texts; their widest advance in `font`.
std::vector<std::string> ruby_characters(const AreaAnnot& a, const AreaFont& font,
                                         const AreaMeasureFn& measure, double& widest) {
    std::vector<std::string> out;
    widest = 0;
    for (const auto& [s, e] : characters(a.ruby_text)) {
        out.push_back(a.ruby_text.substr(s, e - s));
        widest = std::max(widest, width_of(measure, out.back(), font));
    }
    return out;
}

// The side (+1 right, -1 left) on which marks of a vertical column sit.
double vertical_side(bool right_to_left, bool below) {
    return (right_to_left && !below) || (!right_to_left && below) ? 1.0 : -1.0;
}

void mark_column(AreaTspan& line, const std::string& text, const AreaAttrs& attrs,
                 const AreaMeasureFn& measure, const AreaStyleHooks& hooks, AreaReflow& reflow) {
    const std::uint64_t base = hooks.base_offset;
    auto annotation_at = [&](std::uint64_t offset) {
        return hooks.font_at(offset + base).annotation;
    };
    const double u = line.x;
    const bool rl = attrs.vertical_rl;
    std::vector<StyledPiece>& pieces = line.styled_pieces;
    for (std::size_t i = 0; i < pieces.size();) {
        const AreaFont font = hooks.font_at(pieces[i].start + base);
        const std::shared_ptr<const AreaAnnot> ann = font.annotation;
        if (!annotation_has_content(ann)) {
            ++i;
            continue;
        }
        std::size_t last = i;
        while (last + 1 < pieces.size() && annotation_at(pieces[last + 1].start).get() == ann.get())
            ++last;
        const std::size_t seg_start = pieces[i].start;
        const std::size_t seg_end = std::min<std::size_t>(pieces[last].end, text.size());
        const bool starts_new = seg_start == 0 || annotation_at(seg_start - 1).get() != ann.get();
        const double top = pieces[i].y - pieces[i].font_size * 0.8;
        const double extent =
            std::max(0.0, pieces[last].y + pieces[last].font_size * 0.2 - top);
        const double base_size = font.size;
        const AreaAnnot& a = *ann;
        if (warichu_has_content(a)) {
            if (!starts_new) {
                ++reflow.skipped_annotations;
                i = last + 1;
                continue;
            }
            const double v = a.warichu_size * base_size / 100;
            const std::string base_text =
                seg_start < seg_end ? text.substr(seg_start, seg_end - seg_start) : std::string();
            const auto lines = split_pieces(base_text, a.warichu_lines);
            const double n = static_cast<double>(lines.size());
            const double b =
                lines.size() >= 2 ? n * v + (n - 1) * a.warichu_line_spacing : n * v;
            for (std::size_t li = 0; li < lines.size(); ++li) {
                const double w = (v + a.warichu_line_spacing) * static_cast<double>(li) + v * 0.5;
                const double x = (rl ? b * 0.5 + u - w : u - b * 0.5 + w) - v * 0.5;
                const std::string_view piece(base_text.data() + lines[li].first,
                                             lines[li].second - lines[li].first);
                std::size_t k = 0;
                for (const auto& [cs, ce] : characters(piece)) {
                    AnnotMark m = mark_of(2, x, top + static_cast<double>(k) * v + v * 0.8, v,
                                          std::string(piece.substr(cs, ce - cs)));
                    m.base_start = seg_start + lines[li].first + cs;
                    m.base_end = seg_start + lines[li].first + ce;
                    m.line_index = static_cast<std::int32_t>(li);
                    m.warichu = true;
                    m.single_character = true;
                    m.extent = extent;
                    m.first = li == 0 && k == 0;
                    line.marks.push_back(std::move(m));
                    ++k;
                }
                ++reflow.warichu_lines;
            }
            ++reflow.warichu_groups;
            for (std::size_t p = i; p <= last; ++p) pieces[p].text.clear();
            i = last + 1;
            continue;
        }
        if (ruby_has_content(a)) {
            if (starts_new) {
                const double w = ruby_size(a, font);
                const AreaFont rf = annotation_font(font, w, a.ruby_font_family,
                                                    a.ruby_font_weight, a.ruby_font_slant);
                double widest = 0;
                const std::vector<std::string> chars = ruby_characters(a, rf, measure, widest);
                const double advance = a.ruby_y_scale > 0 ? w * a.ruby_y_scale / 100 : w;
                const std::vector<double> at =
                    spread_cells(static_cast<std::int32_t>(chars.size()), advance, top, extent,
                                 a.ruby_auto_align ? a.ruby_alignment : 1);
                const double side = vertical_side(rl, a.ruby_below);
                for (std::size_t j = 0; j < chars.size(); ++j) {
                    const double x = u + side * (base_size * 0.5 + w * 0.5) + a.ruby_x_offset -
                                     width_of(measure, chars[j], rf) * 0.5;
                    AnnotMark m = mark_of(0, x, w * 0.8 + at[j] + a.ruby_y_offset, w, chars[j]);
                    style_mark(m, a.ruby_x_scale, a.ruby_y_scale, a.ruby_fill,
                               a.ruby_font_family, a.ruby_font_weight, a.ruby_font_slant);
                    m.base_start = seg_start;
                    m.base_end = seg_end;
                    line.marks.push_back(std::move(m));
                    ++reflow.ruby_characters;
                }
                if (!chars.empty()) ++reflow.ruby_groups;
            } else {
                ++reflow.skipped_annotations;
            }
        }
        const std::string mark = kenten_text(a);
        if (a.kenten_kind != 0 && !mark.empty()) {
            const double side = vertical_side(rl, a.kenten_below);
            for (std::size_t p = i; p <= last; ++p) {
                const StyledPiece& piece = pieces[p];
                if (piece.text.empty()) continue;
                std::size_t o = 0;
                if (unmarked(decode_utf8(piece.text, o))) continue;
                const double g = a.kenten_font_size > 0 ? a.kenten_font_size : piece.font_size * 0.5;
                const AreaFont mf = annotation_font(font, g, a.kenten_font_family,
                                                    a.kenten_font_weight, a.kenten_font_slant);
                const double k = piece.font_size * 0.5 + a.kenten_placement + g * 0.5;
                const double x = u + side * k - width_of(measure, mark, mf) * 0.5;
                const double t = piece.y - piece.font_size * 0.8;
                const double y = a.kenten_align_left ? t + g * 0.8 : t + piece.font_size * 0.5 + g * 0.3;
                AnnotMark m = mark_of(1, x, y, g, mark);
                style_mark(m, a.kenten_x_scale, a.kenten_y_scale, a.kenten_fill,
                           a.kenten_font_family, a.kenten_font_weight, a.kenten_font_slant);
                m.base_start = piece.start;
                m.base_end = piece.end;
                line.marks.push_back(std::move(m));
                ++reflow.kenten_marks;
            }
        }
        i = last + 1;
    }
}

}  // namespace

void place_annotation_marks(AreaReflow& reflow, const std::string& text, const AreaAttrs& attrs,
                            const AreaMeasureFn& measure, const AreaStyleHooks* hooks) {
    if (!hooks || !hooks->font_at) return;
    const RangeWidth width(text, attrs, measure, *hooks);
    for (AreaTspan& line : reflow.lines) mark_fragment(line, text, measure, *hooks, width, reflow);
}

void place_annotation_marks_vertical(AreaReflow& reflow, const std::string& text,
                                     const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                     const AreaStyleHooks* hooks) {
    if (!hooks || !hooks->font_at) return;
    for (AreaTspan& line : reflow.lines) mark_column(line, text, attrs, measure, *hooks, reflow);
}

void place_ruby(const AnnotSegment& segment, const AreaFont& font, const AreaMeasureFn& measure,
                double x, double width, double baseline, AreaReflow& reflow, AreaTspan& line) {
    const AreaAnnot& a = *segment.annotation;
    const double d = ruby_size(a, font);
    const AreaFont rf =
        annotation_font(font, d, a.ruby_font_family, a.ruby_font_weight, a.ruby_font_slant);
    double widest = 0;
    const std::vector<std::string> chars = ruby_characters(a, rf, measure, widest);
    if (chars.empty()) return;
    const double advance = a.ruby_x_scale > 0 ? widest * a.ruby_x_scale / 100 : widest;
    const std::vector<double> at = spread_cells(static_cast<std::int32_t>(chars.size()), advance, x,
                                                width, a.ruby_auto_align ? a.ruby_alignment : 1);
    const double y = a.ruby_below ? baseline + font.size * 0.2 + d * 0.8 + a.ruby_y_offset
                                  : baseline - font.size * 0.8 - d * 0.2 - a.ruby_y_offset;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        AnnotMark m = mark_of(0, at[i] + a.ruby_x_offset, y, d, chars[i]);
        style_mark(m, a.ruby_x_scale, a.ruby_y_scale, a.ruby_fill, a.ruby_font_family,
                   a.ruby_font_weight, a.ruby_font_slant);
        m.base_start = segment.start;
        m.base_end = segment.end;
        line.marks.push_back(std::move(m));
        ++reflow.ruby_characters;
    }
    ++reflow.ruby_groups;
}

void place_kenten(const AnnotSegment& segment, const AreaFont& font, const AreaMeasureFn& measure,
                  double x, double baseline, AreaReflow& reflow, AreaTspan& line) {
    const AreaAnnot& a = *segment.annotation;
    const std::string mark = kenten_text(a);
    if (mark.empty()) return;
    const double f = a.kenten_font_size > 0 ? a.kenten_font_size : font.size * 0.5;
    const AreaFont mf =
        annotation_font(font, f, a.kenten_font_family, a.kenten_font_weight, a.kenten_font_slant);
    const double h = width_of(measure, mark, mf);
    const double scaled = a.kenten_x_scale > 0 ? h * a.kenten_x_scale / 100 : h;
    const double y = a.kenten_below ? baseline + font.size * 0.2 + a.kenten_placement + f * 0.8
                                    : baseline - font.size * 0.8 - a.kenten_placement - f * 0.2;
    const std::string& base_text = segment.base_text;
    for (const auto& [s, e] : characters(base_text)) {
        std::size_t o = s;
        if (unmarked(decode_utf8(base_text, o))) continue;
        const double before = width_of(measure, base_text.substr(0, s), font);
        const double through = width_of(measure, base_text.substr(0, e), font);
        const double mx = a.kenten_align_left ? x + before
                                              : x + before + (through - before) * 0.5 - scaled * 0.5;
        AnnotMark m = mark_of(1, mx, y, f, mark);
        style_mark(m, a.kenten_x_scale, a.kenten_y_scale, a.kenten_fill, a.kenten_font_family,
                   a.kenten_font_weight, a.kenten_font_slant);
        m.base_start = segment.start + s;
        m.base_end = segment.start + e;
        line.marks.push_back(std::move(m));
        ++reflow.kenten_marks;
    }
}

void place_warichu(const AnnotSegment& segment, const AreaFont& font, const AreaMeasureFn& measure,
                   double x, double width, double baseline, AreaReflow& reflow, AreaTspan& line) {
    const AreaAnnot& a = *segment.annotation;
    const double c = a.warichu_size * font.size / 100;
    const AreaFont wf = annotation_font(font, c, {}, {}, {});
    const std::string& base_text = segment.base_text;
    const auto lines = split_pieces(base_text, a.warichu_lines);
    const double n = static_cast<double>(lines.size());
    const double spacing = lines.size() >= 2 ? (n - 1) * a.warichu_line_spacing : 0.0;
    const double top = baseline - font.size * 0.8 + (font.size - (n * c + spacing)) * 0.5;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto [s, e] = lines[i];
        std::string piece = base_text.substr(s, e - s);
        const double w = width_of(measure, piece, wf);
        double mx = x;
        if (a.warichu_alignment == 2 || a.warichu_alignment == 6) mx = x + (width - w) * 0.5;
        else if (a.warichu_alignment == 3 || a.warichu_alignment == 7) mx = x + width - w;
        AnnotMark m = mark_of(2, mx, (c + a.warichu_line_spacing) * static_cast<double>(i) + top + c * 0.8,
                              c, std::move(piece));
        m.base_start = segment.start + s;
        m.base_end = segment.start + e;
        m.line_index = static_cast<std::int32_t>(i);
        m.warichu = true;
        m.extent = width;
        m.first = i == 0;
        line.marks.push_back(std::move(m));
        ++reflow.warichu_lines;
    }
    ++reflow.warichu_groups;
}

}  // namespace svgscene
