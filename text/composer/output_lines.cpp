#include "text/composer/output_lines.h"

#include <algorithm>

#include "text/composer/area_text_scan.h"
#include "text/composer/area_value_checks.h"
#include "text/composer/character_classes.h"
#include "text/composer/kinsoku_rules.h"
#include "text/composer/tab_segments.h"
#include "text/composer/utf8_positions.h"

namespace svgscene {

namespace {

constexpr double kNoIndentHere = -1e300;

bool justified_code(const std::string& a) {
    return a == "jl" || a == "jc" || a == "jr" || a == "ja";
}

void anchor_at(AreaTspan& out, const std::string& anchor, double x) {
    out.text_anchor = anchor;
    out.x = x;
}

// Spaces, characters and neighbouring pairs with a wide character in the line's text.
struct TextCounts {
    std::size_t spaces = 0;
    std::size_t characters = 0;
    std::size_t wide_pairs = 0;
    std::uint32_t last = 0;
    std::size_t last_start = 0;
};

TextCounts count_text(const std::string& text) {
    TextCounts c;
    bool previous_wide = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        const std::uint32_t cp = decode_utf8(text, at);
        const bool wide = is_wide(cp);
        if (c.characters > 0 && (wide || previous_wide)) ++c.wide_pairs;
        if (cp == ' ') ++c.spaces;
        ++c.characters;
        previous_wide = wide;
        c.last = cp;
        c.last_start = from;
    }
    return c;
}

void justify(const OutputContext& ctx, const ComposedLine& line, const ParaSetup& a,
             std::size_t text_end, double middle, AreaTspan& out, AreaReflow& result) {
    const TextCounts n = count_text(out.text);
    const double width = line.right - line.left;
    double hang = 0;
    if (a.kinsoku.hang_type != 0 && n.characters > 0 && kinsoku_hanging(a.kinsoku, n.last)) {
        // The hanging character's own bytes in the area text end at the text end.
        hang = ctx.range_width(std::max<std::size_t>(line.start, utf8_prev(*ctx.text, text_end)),
                               text_end);
    }
    const double hyphen = line.hyphenated ? ctx.hyphen_width_at(text_end) : 0;
    const double natural = hyphen + ctx.range_width(line.start, text_end) - hang;
    const double size = line.font_size > 0 ? line.font_size : ctx.attrs->font.size;
    double slack = width - natural;

    if (n.spaces == 0) {
        if (n.wide_pairs > 0) {
            ++result.counters.cjk_spaced_lines;
        } else {
            const std::string& single = a.single_word_justification;
            if (single == "j") {
                // stretched below
            } else {
                if (single == "c") anchor_at(out, "middle", middle);
                if (single == "r") anchor_at(out, "end", line.right);
                return;
            }
        }
    }
    if (a.word_spacing_min == a.word_spacing_desired && a.word_spacing_max == a.word_spacing_desired &&
        a.letter_spacing_min == a.letter_spacing_desired &&
        a.letter_spacing_max == a.letter_spacing_desired &&
        a.glyph_scaling_min == a.glyph_scaling_desired &&
        a.glyph_scaling_max == a.glyph_scaling_desired) {
        return;
    }
    const double space_width = ctx.space_width;
    const auto s = static_cast<double>(n.spaces);
    const auto c = static_cast<double>(n.characters);
    double dw = 0;
    if (n.spaces > 0 && space_width > 0) {
        dw = std::min(space_width * (a.word_spacing_max / 100 - 1),
                      std::max(space_width * (a.word_spacing_min / 100 - 1), slack / s));
        slack -= s * dw;
    }
    double dl = 0;
    if (n.characters > 0 &&
        !(a.letter_spacing_min == 0 && a.letter_spacing_desired == 0 && a.letter_spacing_max == 0)) {
        dl = std::min(size * a.letter_spacing_max / 100,
                      std::max(size * a.letter_spacing_min / 100,
                               slack / c + size * a.letter_spacing_desired / 100));
        slack -= c * dl;
    }
    double g = 1;
    if (!(a.glyph_scaling_min == 100 && a.glyph_scaling_max == 100)) {
        const double m = natural + dw * s + dl * c;
        g = std::min(a.glyph_scaling_max / 100,
                     std::max(a.glyph_scaling_min / 100,
                              m > 0 ? width / m : a.glyph_scaling_desired / 100));
        slack = width - m * g;
    }
    out.word_spacing_extra = dw;
    out.letter_spacing_extra = dl;
    out.glyph_scale = g;
    out.justify_remainder = slack;
}

// One placement per character, advancing by the grid pitch or the character's width; runs
// fitted into grid cells share their cells evenly.
void place_characters(const OutputContext& ctx, const ComposedLine& line, const ParaSetup& a,
                      AreaTspan& out, AreaReflow& result) {
    const std::string& area = *ctx.text;
    const std::string& text = out.text;
    const AreaLayoutGrid& grid = ctx.attrs->layout_grid;
    auto width_of = [&](const std::string& s, const AreaFont& f) {
        return ctx.measure && *ctx.measure ? (*ctx.measure)(s, f) : 0.0;
    };
    double pen = out.x;
    if (out.text_anchor == "middle" || out.text_anchor == "end") {
        double w = 0;
        std::size_t at = line.start;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t from = i;
            (void)decode_utf8(text, i);
            w += width_of(text.substr(from, i - from), ctx.font_at(std::min(at, area.size())));
            at += i - from;
        }
        pen -= out.text_anchor == "middle" ? w * 0.5 : w;
    }
    // Walk the line text and the area text together; removed soft hyphens are skipped.
    std::size_t i = 0;
    std::size_t at = line.start;
    auto skip_soft_hyphens = [&] {
        while (at < out.text_end && soft_hyphen_at(area, at)) at += 2;
    };
    auto piece = [&](std::size_t text_from, std::size_t text_to, std::size_t area_from,
                     std::size_t area_to, const AreaFont& f, double x) {
        StyledPiece p;
        p.x = x;
        p.y = out.y;
        p.rotation = f.character_rotation;
        p.font_size = f.size > 0 ? f.size : line.font_size;
        p.start = area_from;
        p.end = area_to;
        p.text = text.substr(text_from, text_to - text_from);
        out.styled_pieces.push_back(std::move(p));
        ++result.counters.character_placements;
    };
    while (i < text.size()) {
        skip_soft_hyphens();
        const bool appended_hyphen = out.hyphen_added && i + 1 == text.size();
        const AreaFont f = ctx.font_at(std::min(at, area.size() ? area.size() - 1 : 0));
        if (appended_hyphen) {
            piece(i, i + 1, line.next_start, line.next_start, f, pen);
            out.styled_pieces.back().start = out.styled_pieces.back().end = out.text_end;
            break;
        }
        if (f.jidori < 1) {
            const std::size_t from = i;
            const std::uint32_t cp = decode_utf8(text, i);
            const std::size_t area_from = at;
            at += i - from;
            piece(from, i, area_from, at, f, pen);
            pen += a.wide_on_grid && is_wide(cp) ? grid.c : width_of(text.substr(from, i - from), f);
            continue;
        }
        // Gather the run of characters with the same grid count.
        struct Char { std::size_t from, to, area_from, area_to; };
        std::vector<Char> run;
        const std::int32_t count = f.jidori;
        while (i < text.size()) {
            skip_soft_hyphens();
            if (out.hyphen_added && i + 1 == text.size()) break;
            if (ctx.font_at(std::min(at, area.size() ? area.size() - 1 : 0)).jidori != count) break;
            const std::size_t from = i;
            (void)decode_utf8(text, i);
            run.push_back({from, i, at, at + (i - from)});
            at += i - from;
        }
        const double advance = grid.c * count / static_cast<double>(run.size());
        for (const Char& ch : run) {
            piece(ch.from, ch.to, ch.area_from, ch.area_to, f, pen);
            pen += advance;
        }
        ++result.counters.grouped_runs;
    }
    out.has_styled_pieces = !out.styled_pieces.empty();
}

}  // namespace

void build_output_lines(const OutputContext& ctx, const std::vector<ComposedLine>& placed,
                        AreaReflow& result) {
    const std::string& area = *ctx.text;
    const AreaAttrs& attrs = *ctx.attrs;
    const std::vector<OutputParagraph>& paragraphs = *ctx.paragraphs;
    const bool frame_grid = grid_counts(attrs.layout_grid);
    double indent_here = kNoIndentHere;
    std::uint64_t indent_paragraph = ~std::uint64_t{0};

    for (std::size_t li = 0; li < placed.size(); ++li) {
        const ComposedLine& line = placed[li];
        const OutputParagraph& para = paragraphs[line.paragraph];
        const ParaSetup& a = *para.setup;
        const double left = line.left;
        const double right = line.right;
        const double middle = (left + right) * 0.5;

        if (line.first_in_paragraph && para.drop_cap.present && para.drop_cap.end == line.start) {
            std::size_t last = li;
            const std::uint64_t through = line.line_in_paragraph + para.drop_cap.lines - 1;
            while (last + 1 < placed.size() && placed[last + 1].paragraph == line.paragraph &&
                   placed[last + 1].line_in_paragraph <= through) {
                ++last;
            }
            AreaDropCap drop = para.drop_cap;
            drop.x = left - drop.width;
            drop.y = placed[last].baseline - attrs.baseline_shift;
            AreaTspan d;
            d.x = drop.x;
            d.y = drop.y;
            std::int32_t removed = 0;
            d.text = fragment_text(area, drop.start, drop.end, false, removed);
            d.text_start = drop.start;
            d.next_start = d.text_end = drop.end;
            d.line_font_size = drop.size;
            d.line_height = placed[last].leading;
            d.font_size = drop.size;
            d.drop_cap = static_cast<std::int32_t>(drop.lines);
            result.lines.push_back(std::move(d));
            result.drop_caps.push_back(drop);
        }

        AreaTspan out;
        out.y = line.baseline - attrs.baseline_shift;
        bool justified = false;
        if (justified_code(a.align)) {
            const bool last_or_forced = line.last_in_paragraph || line.forced_break;
            if (!last_or_forced || a.align == "ja") {
                justified = true;
                out.x = left;
            } else if (a.align == "jc") {
                anchor_at(out, "middle", middle);
            } else if (a.align == "jr") {
                anchor_at(out, "end", right);
            } else {
                out.x = left;
            }
        } else if (a.align == "c") {
            anchor_at(out, "middle", middle);
        } else if (a.align == "r") {
            anchor_at(out, "end", right);
        } else {
            out.x = left;
        }

        std::size_t text_end = line.last_in_paragraph ? line.next_start : line.content_end;
        if (!out.text_anchor.empty() || justified) text_end = std::min<std::size_t>(text_end, line.content_end);
        text_end = std::min(text_end, area.size());
        std::int32_t removed = 0;
        out.text = fragment_text(area, line.start, text_end, line.hyphenated, removed);
        out.soft_hyphens_removed = removed;
        out.hyphen_added = line.hyphenated;

        const bool per_character =
            frame_grid && (a.wide_on_grid || ctx.grid_characters);
        if (justified && !per_character && !out.text.empty()) {
            justify(ctx, line, a, text_end, middle, out, result);
        }

        if (para.tabbed && find_first_tab(area, line.start, text_end)) {
            if (indent_paragraph != line.paragraph) {
                indent_paragraph = line.paragraph;
                indent_here = kNoIndentHere;
            }
            const double start_x = indent_here > -1e299 ? std::max(left, indent_here) : left;
            double here = kNoIndentHere;
            std::vector<TabSegment> segments = layout_tab_segments(
                area, line.start, text_end, a, ctx.content_left, start_x, right, ctx.range_width,
                nullptr, &here);
            if (here > -1e299) indent_here = here;
            if (segments.size() >= 2) {
                out.tab_segments = std::move(segments);
                out.x = start_x;
                out.text_anchor.clear();
            }
        }

        out.marker_text = line.marker_text;
        out.marker_x = line.marker_x;
        out.marker_anchor = line.marker_anchor;
        out.text_start = line.start;
        out.next_start = line.next_start;
        out.text_end = text_end;
        out.line_font_size = line.font_size;  // its own "font-size" is a drop cap's only
        out.line_height = line.leading;

        if (per_character && !out.text.empty()) place_characters(ctx, line, a, out, result);
        result.lines.push_back(std::move(out));
    }
}

}  // namespace svgscene
