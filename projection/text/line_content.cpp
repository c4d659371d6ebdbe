#include "projection/text/line_content.h"

#include <algorithm>
#include <cmath>

#include "idml/package/new_document/new_document_fonts.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/text/text_styling.h"
#include "text/composer/spacing_values.h"
#include "text/story/list_markers.h"

namespace idml::proxy {

namespace {

std::string slice(const std::string& text, std::uint64_t start, std::uint64_t end) {
    const std::uint64_t e = std::min<std::uint64_t>(end, text.size());
    if (start >= e) return {};
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(e - start));
}

const ResolvedTextAttrs* run_at(const std::vector<StoryRun>& runs, std::size_t index) {
    return index < runs.size() ? &runs[index].attrs : nullptr;
}

// The room annotations set inside the line take, merged where they touch.
struct AnnotationSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    double width = 0;
};

std::vector<AnnotationSpan> annotation_spans(const LayoutLine& line) {
    std::vector<AnnotationSpan> spans;
    for (const AnnotationItem& item : line.annotations) {
        if (!item.fixed_width || item.start >= item.end) continue;
        const double width = item.carries_width ? item.width : 0;
        if (!spans.empty() && item.start <= spans.back().end) {
            spans.back().end = std::max(spans.back().end, item.end);
            spans.back().width += width;
        } else {
            spans.push_back({item.start, item.end, width});
        }
    }
    return spans;
}

// Story text as a run shows it: special characters resolved, native digits, soft hyphens.
std::string shown_text(const LineSource& source, const std::string& story, std::uint64_t offset,
                       const ResolvedTextAttrs& run, bool drop) {
    return display_soft_hyphens(drop, substitute_digits(source.resolve(story, offset), run.digits_type));
}

std::string segment_runs(const LayoutLine& line, const LineSource& source, std::int32_t& run_tspans) {
    const std::vector<AnnotationSpan> spans = annotation_spans(line);
    const bool drop = line.drop_soft_hyphens;
    double shift = 0;
    PendingShift pending;
    std::string out;
    struct Piece {
        std::string spacer;
        std::uint64_t start;
        std::uint64_t end;
    };
    for (std::size_t s = 0; s < line.style_runs.size(); ++s) {
        const RunRange& seg = line.style_runs[s];
        const ResolvedTextAttrs* found = run_at(source.runs, seg.run);
        const ResolvedTextAttrs& run = found ? *found : source.base;
        std::string story;
        std::vector<Piece> pieces;
        if (spans.empty()) {
            story = slice(source.text, seg.start, seg.end);
        } else {
            std::uint64_t cursor = seg.start;
            for (const AnnotationSpan& span : spans) {
                if (span.end <= cursor || span.start >= seg.end) continue;
                if (cursor < span.start) {
                    story += slice(source.text, cursor, span.start);
                    pieces.push_back({dx_spacer_tspan(shift), cursor, span.start});
                }
                if (span.start >= seg.start) shift += span.width;
                cursor = std::max(cursor, span.end);
            }
            if (cursor < seg.end) {
                story += slice(source.text, cursor, seg.end);
                pieces.push_back({dx_spacer_tspan(shift), cursor, seg.end});
            }
            if (story.empty()) continue;
        }
        const std::string resolved = source.resolve(story, seg.start);
        const bool same_length = resolved.size() == story.size();
        std::string body;
        const bool spaced = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.spacer.empty(); });
        if (spaced) {
            for (const Piece& p : pieces)
                body += p.spacer + xml_escape_content(shown_text(source, slice(source.text, p.start, p.end), p.start, run, drop));
        } else {
            body = xml_escape_content(display_soft_hyphens(drop, substitute_digits(resolved, run.digits_type)));
        }
        const DisplacementLists lists =
            piece_displacements(source.text, seg.start, seg.end, line.displacements, spans.empty() && same_length,
                                s + 1 < line.style_runs.size(), drop, pending);
        if (run.same_appearance(source.base) && run.kerning_value == 0 && lists.dx.empty() && lists.dy.empty()) {
            out += body;
            continue;
        }
        std::string tag = run_tspan_head(run, source.base);
        append_svg_attr(tag, "xml:space", "preserve");
        if (!lists.dx.empty()) append_svg_attr(tag, "dx", lists.dx);
        if (!lists.dy.empty()) append_svg_attr(tag, "dy", lists.dy);
        out += tag + '>' + body + "</tspan>";
        ++run_tspans;
    }
    if (shift > 0) {
        std::string tag = "<tspan";
        append_svg_attr(tag, "class", "ovra-idml-warichu");
        append_svg_attr(tag, "dx", number_text(shift));
        append_svg_attr(tag, "xml:space", "preserve");
        out += tag + ">\xE2\x80\x8B</tspan>";  // a zero width space holds the trailing room
    }
    return out;
}

void drop_cap_line(std::string& out, const LayoutLine& line, const LineSource& source, ProjectionStats& stats) {
    append_svg_attr(out, "font-size", number_text(line.drop_cap_size));
    const ResolvedTextAttrs* run = line.style_runs.empty() ? nullptr : run_at(source.runs, line.style_runs.front().run);
    if (run) {
        const ResolvedTextAttrs& base = source.base;
        if (run->fill_paint != base.fill_paint) append_svg_attr(out, "fill", run->fill_paint);
        if (display_family(*run) != display_family(base)) append_svg_attr(out, "font-family", display_family(*run));
        const svgscene::AreaFont rf = run->area_font();
        const svgscene::AreaFont bf = base.area_font();
        if (rf.weight != bf.weight) append_svg_attr(out, "font-weight", rf.weight.empty() ? "normal" : rf.weight);
        if (rf.style != bf.style) append_svg_attr(out, "font-style", rf.style.empty() ? "normal" : rf.style);
    }
    append_svg_attr(out, "data-idml-dropcap", std::to_string(line.drop_cap_lines));
    out += '>' + xml_escape_content(source.resolve(line.text, line.start)) + "</tspan>";
    ++stats.drop_cap_tspans;
}

const RunRange* segment_holding(const LayoutLine& line, std::uint64_t offset) {
    for (const RunRange& seg : line.style_runs)
        if (seg.start <= offset && offset < seg.end) return &seg;
    return nullptr;
}

void glyph_line(std::string& out, const LayoutLine& line, const LineSource& source, ProjectionStats& stats) {
    out += '>';
    const ResolvedTextAttrs& base = source.base;
    for (const PositionedGlyph& glyph : line.glyphs) {
        if (glyph.text.empty()) continue;
        std::string tag = "<tspan";
        append_svg_attr(tag, "x", number_text(glyph.x));
        append_svg_attr(tag, "y", number_text(glyph.y));
        if (glyph.rotation != 0) append_svg_attr(tag, "rotate", number_text(glyph.rotation));
        if (glyph.vertical_cell) append_svg_attr(tag, "data-ovra-vcell", "1");
        const RunRange* seg = segment_holding(line, glyph.offset);
        const ResolvedTextAttrs* run = seg ? run_at(source.runs, seg->run) : nullptr;
        const bool own_scale = glyph.scale > 0 && glyph.scale != 100;
        if (run && !run->same_appearance(base)) {
            const std::string style = run_style_delta(*run, base);
            if (!style.empty()) append_svg_attr(tag, "style", style);
            if (own_scale) {
                // The glyph's own scale replaces the run's, so the run's is not written twice.
                ResolvedTextAttrs copy = *run;
                copy.horizontal_scale = base.horizontal_scale;
                append_run_annotation_delta(tag, copy, base);
            } else {
                append_run_annotation_delta(tag, *run, base);
            }
        }
        if (own_scale) {
            const double scale = run ? run->horizontal_scale : base.horizontal_scale;
            append_svg_attr(tag, "data-ovra-hscale", number_text(glyph.scale * scale / 100));
        }
        append_svg_attr(tag, "xml:space", "preserve");
        out += tag + '>' + xml_escape_content(source.resolve(glyph.text, glyph.offset)) + "</tspan>";
        ++stats.glyph_tspans;
    }
    out += annotation_tspans(line, base, stats.run_tspans);
    out += list_marker_tspan(line, base, stats.run_tspans);
    out += "</tspan>";
    if (line.statistics) ++stats.glyph_stat_lines;
}

}  // namespace

void append_justification_attrs(std::string& tag, const LayoutLine& line, const ResolvedTextAttrs& base) {
    svgscene::AreaTspan justified;
    justified.word_spacing_extra = line.word_space_adjust;
    justified.letter_spacing_extra = line.letter_space_adjust;
    justified.glyph_scale = line.glyph_scale;
    const svgscene::AreaFont font = base.area_font();
    const std::string word = svgscene::format_word_spacing(justified, font);
    if (!word.empty()) append_svg_attr(tag, "word-spacing", word);
    const std::string letter = svgscene::format_letter_spacing(justified, font);
    if (!letter.empty()) append_svg_attr(tag, "letter-spacing", letter);
    const std::string scale = svgscene::format_hscale(justified, base.horizontal_scale);
    if (!scale.empty()) append_svg_attr(tag, "data-ovra-hscale", scale);
}

std::string line_tspan(const LayoutLine& line, const LineSource& source, ProjectionStats& stats) {
    std::string out = "<tspan";
    append_svg_attr(out, "x", number_text(line.x));
    append_svg_attr(out, "y", number_text(line.baseline));
    append_svg_attr(out, "data-ovra-loff",
                    std::to_string(line.start >= source.raw_offset ? line.start - source.raw_offset : 0));
    append_svg_attr(out, "xml:space", "preserve");
    if (!line.anchor.empty()) append_svg_attr(out, "text-anchor", line.anchor);
    append_justification_attrs(out, line, source.base);
    if (line.drop_cap_size > 0) {
        drop_cap_line(out, line, source, stats);
        return out;
    }
    ++stats.lines;
    if (!line.glyphs.empty()) {
        glyph_line(out, line, source, stats);
        return out;
    }
    out += '>';
    std::string content;
    if (!line.tab_segments.empty())
        content = tab_line_content(line, source.text, run_attrs_lookup(source.runs), source.base, source.raw_offset,
                                   source.resolve, source.measure, stats.run_tspans);
    if (content.empty()) {
        if (!line.visual_runs.empty())
            content = bidi_run_tspans(line, source, stats.run_tspans);
        else if (line.style_runs.empty())
            content = xml_escape_content(source.resolve(line.text, line.start));
        else
            content = segment_runs(line, source, stats.run_tspans);
    }
    out += content;
    std::size_t hyphen_tspans = 0;
    out += hyphen_markup(line, source.runs, source.base, hyphen_tspans);
    stats.run_tspans += static_cast<std::int32_t>(hyphen_tspans);
    if (line.has_decorations && !line.style_runs.empty()) {
        out += decoration_tspans(line, source.runs, source.base, stats.run_tspans);
        ++stats.decorated_lines;
    }
    out += annotation_tspans(line, source.base, stats.run_tspans);
    out += list_marker_tspan(line, source.base, stats.run_tspans);
    return out + "</tspan>";
}

std::string bidi_run_tspans(const LayoutLine& line, const LineSource& source, std::int32_t& run_tspans) {
    std::size_t total = 0;
    for (const VisualRun& run : line.visual_runs) total += run.ranges.size();
    std::string out;
    PendingShift pending;
    std::size_t seen = 0;
    for (const VisualRun& visual : line.visual_runs) {
        for (const RunRange& piece : visual.ranges) {
            ++seen;
            const ResolvedTextAttrs* run = run_at(source.runs, piece.run);
            if (piece.start >= piece.end || !run) continue;
            const std::string story = slice(source.text, piece.start, piece.end);
            const std::string resolved = source.resolve(story, piece.start);
            const bool same_length = resolved.size() == story.size();
            const ShapedPiece shaped =
                shape_piece_text(resolved, piece.start, *run, same_length ? &visual.kashidas : nullptr,
                                 same_length ? &line.displacements : nullptr, seen < total, line.drop_soft_hyphens,
                                 pending);
            std::string tag = run_tspan_head(*run, source.base);
            append_svg_attr(tag, "xml:space", "preserve");
            if (!shaped.dx.empty()) append_svg_attr(tag, "dx", shaped.dx);
            if (!shaped.dy.empty()) append_svg_attr(tag, "dy", shaped.dy);
            append_svg_attr(tag, "direction", visual.level % 2 ? "rtl" : "ltr");
            append_svg_attr(tag, "unicode-bidi", "bidi-override");
            append_svg_attr(tag, "data-idml-bidi", std::to_string(static_cast<std::int64_t>(visual.level)));
            out += tag + '>' + xml_escape_content(shaped.text) + "</tspan>";
            ++run_tspans;
        }
    }
    return out;
}

std::string annotation_tspans(const LayoutLine& line, const ResolvedTextAttrs& base, std::int32_t& run_tspans) {
    std::string out;
    const svgscene::AreaFont base_font = base.area_font();
    for (const AnnotationItem& item : line.annotations) {
        if (item.text.empty()) continue;
        std::string tag = "<tspan";
        append_svg_attr(tag, "x", number_text(item.x));
        append_svg_attr(tag, "y", number_text(item.y));
        if (item.rotation != 0) append_svg_attr(tag, "rotate", number_text(item.rotation));
        // Annotations sit where the composer put them, whatever the line's alignment.
        if (!line.anchor.empty() && line.anchor != "start") append_svg_attr(tag, "text-anchor", "start");
        std::string style = "font-size:" + number_text(item.size) + "px";
        if (!item.family.empty()) style += ";font-family:" + item.family;
        if (!item.weight.empty())
            style += ";font-weight:" + item.weight;
        else if (!base_font.weight.empty())
            style += ";font-weight:normal";
        if (!item.style.empty())
            style += ";font-style:" + item.style;
        else if (!base_font.style.empty())
            style += ";font-style:normal";
        if (!item.fill.empty() && item.fill != base.fill_paint) style += ";fill:" + item.fill;
        append_svg_attr(tag, "style", style);
        if (item.scale > 0 && item.scale != 100) append_svg_attr(tag, "data-ovra-hscale", number_text(item.scale));
        append_svg_attr(tag, "class",
                        item.kind == 1 ? "ovra-idml-kenten" : item.kind == 2 ? "ovra-idml-warichu" : "ovra-idml-ruby");
        append_svg_attr(tag, "data-idml-annot", std::to_string(item.start) + "," + std::to_string(item.end));
        if (item.kind == 2) append_svg_attr(tag, "data-idml-warichu-line", std::to_string(item.warichu_line));
        if (item.vertical_cell) append_svg_attr(tag, "data-ovra-vcell", "1");
        append_svg_attr(tag, "xml:space", "preserve");
        out += tag + '>' + xml_escape_content(item.text) + "</tspan>";
        ++run_tspans;
    }
    return out;
}

std::string decoration_tspans(const LayoutLine&, const std::vector<StoryRun>&, const ResolvedTextAttrs&,
                              std::int32_t&) {
    return {};
}

}  // namespace idml::proxy
