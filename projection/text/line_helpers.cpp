#include "projection/text/line_helpers.h"

#include <algorithm>
#include <cmath>

#include "idml/model/story_text.h"
#include "idml/package/new_document/new_document_fonts.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/text/text_styling.h"
#include "text/story/list_markers.h"

namespace idml::proxy {

namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A soft hyphen at byte i of `text` that another byte of [.., end) follows.
bool inner_soft_hyphen(const std::string& text, std::size_t i, std::size_t end) {
    return text[i] == '\xC2' && i + 1 < end && text[i + 1] == '\xAD' && i + 2 < end;
}

// Walks displacements in offset order alongside the characters of a piece.
class DisplacementCursor {
public:
    explicit DisplacementCursor(const std::vector<GlyphDisplacement>* list) : list_(list) {}

    // The entry of the character at story offset p; updates `carry` so that the next character
    // undoes this one's displacement.
    void entry_at(std::uint64_t p, PendingShift& carry, std::vector<double>& dx, std::vector<double>& dy) {
        double ex = carry.dx;
        double ey = carry.dy;
        carry = {};
        if (list_) {
            while (next_ < list_->size() && (*list_)[next_].offset < p) ++next_;
            if (next_ < list_->size() && (*list_)[next_].offset == p) {
                const GlyphDisplacement& d = (*list_)[next_];
                ex += d.dx;
                ey += d.dy;
                carry = {-d.dx, -d.dy};
            }
        }
        dx.push_back(ex);
        dy.push_back(ey);
    }

private:
    const std::vector<GlyphDisplacement>* list_;
    std::size_t next_ = 0;
};

// What remains of the shift after the piece: handed on, or folded into the last entry.
DisplacementLists finish_lists(std::vector<double>& dx, std::vector<double>& dy, PendingShift carry,
                               bool more_follow, PendingShift& pending) {
    pending = {};
    if (!carry.zero()) {
        if (more_follow) {
            pending = carry;
        } else if (!dx.empty()) {
            dx.back() += carry.dx;
            dy.back() += carry.dy;
        }
    }
    return {displacement_list_text(dx), displacement_list_text(dy)};
}

}  // namespace

RunAttrsLookup run_attrs_lookup(const std::vector<StoryRun>& runs) {
    return [&runs](std::size_t i) -> const ResolvedTextAttrs* { return i < runs.size() ? &runs[i].attrs : nullptr; };
}

TextResolver identity_resolver() {
    return [](const std::string& text, std::uint64_t) { return text; };
}

std::string displacement_list_text(const std::vector<double>& numbers) {
    std::size_t used = numbers.size();
    while (used > 0 && numbers[used - 1] == 0) --used;
    std::string out;
    for (std::size_t i = 0; i < used; ++i) {
        if (i) out += ' ';
        out += number_text(numbers[i]);
    }
    return out;
}

std::string clean_soft_hyphens(const std::string& text) {
    if (text.find("\xC2\xAD") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (inner_soft_hyphen(text, i, text.size())) {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string display_soft_hyphens(bool drop, const std::string& text) {
    return drop ? clean_soft_hyphens(text) : text;
}

DisplacementLists piece_displacements(const std::string& text, std::uint64_t start, std::uint64_t end,
                                      const std::vector<GlyphDisplacement>& displacements, bool use,
                                      bool more_follow, bool drop_soft_hyphens, PendingShift& pending) {
    const std::size_t stop = static_cast<std::size_t>(std::min<std::uint64_t>(end, text.size()));
    // Without displacements every entry would be 0, and an all-zero list is written as nothing.
    if ((!use || displacements.empty()) && pending.zero()) return {};
    std::vector<double> dx, dy;
    PendingShift carry = pending;
    DisplacementCursor cursor(use ? &displacements : nullptr);
    for (std::size_t p = static_cast<std::size_t>(start); p < stop; ++p) {
        // A dropped soft hyphen is not drawn, so it takes no entry; one that ends the piece stays.
        if (drop_soft_hyphens && inner_soft_hyphen(text, p, stop)) {
            ++p;
            continue;
        }
        if (is_continuation(text[p])) continue;
        cursor.entry_at(p, carry, dx, dy);
    }
    return finish_lists(dx, dy, carry, more_follow, pending);
}

ShapedPiece shape_piece_text(const std::string& piece, std::uint64_t offset, const ResolvedTextAttrs& attrs,
                             const std::vector<std::uint64_t>* kashidas,
                             const std::vector<GlyphDisplacement>* displacements, bool more_follow,
                             bool drop_soft_hyphens, PendingShift& pending) {
    const std::uint32_t zero = digit_zero(attrs.digits_type);
    const bool use_kashidas = kashidas && !kashidas->empty();
    const bool use_displacements = displacements && !displacements->empty();
    if (!use_kashidas && zero == 0 && !use_displacements && !drop_soft_hyphens && pending.zero())
        return {piece, {}, {}};
    ShapedPiece out;
    out.text.reserve(piece.size() + 8);
    std::vector<double> dx, dy;
    PendingShift carry = pending;
    DisplacementCursor cursor(use_displacements ? displacements : nullptr);
    std::size_t next_kashida = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (drop_soft_hyphens && inner_soft_hyphen(piece, i, piece.size())) {
            ++i;
            continue;
        }
        const char c = piece[i];
        if (is_continuation(c)) {
            out.text += c;
            continue;
        }
        const std::uint64_t p = offset + i;
        if (use_kashidas) {
            while (next_kashida < kashidas->size() && (*kashidas)[next_kashida] < p) ++next_kashida;
            for (; next_kashida < kashidas->size() && (*kashidas)[next_kashida] == p; ++next_kashida) {
                out.text += "\xD9\x80";  // U+0640 tatweel
                dx.push_back(carry.dx);
                dy.push_back(carry.dy);
                carry = {};
            }
        }
        cursor.entry_at(p, carry, dx, dy);
        if (zero != 0 && c >= '0' && c <= '9')
            append_utf8(out.text, zero + static_cast<std::uint32_t>(c - '0'));
        else
            out.text += c;
    }
    const DisplacementLists lists = finish_lists(dx, dy, carry, more_follow, pending);
    out.dx = lists.dx;
    out.dy = lists.dy;
    return out;
}

std::string dx_spacer_tspan(double& shift) {
    if (!(shift > 0)) return {};
    std::string tag = "<tspan";
    append_svg_attr(tag, "dx", number_text(shift));
    shift = 0;
    return tag + "></tspan>";
}

std::size_t tab_leader_count(double from, double to, double width) {
    if (!(width > 0)) return 0;
    const double quotient = (to - from) / width;
    // A hairline or zero-advance leader glyph would otherwise ask for millions of copies, and a
    // quotient that is not finite has no integer part at all.
    if (!std::isfinite(quotient) || quotient < 1) return 0;
    if (quotient >= static_cast<double>(kMaxLeaderRepeats + 1)) return 0;
    return static_cast<std::size_t>(quotient);
}

std::string run_tspan_head(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base) {
    std::string tag = "<tspan";
    const std::string style = run_style_delta(run, base);
    if (!style.empty()) append_svg_attr(tag, "style", style);
    append_run_annotation_delta(tag, run, base);
    return tag;
}

std::string run_piece_markup(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base,
                             const DisplacementLists& lists, const std::string& shown,
                             std::int32_t& run_tspans) {
    if (run.same_appearance(base) && run.kerning_value == 0 && lists.dx.empty() && lists.dy.empty())
        return xml_escape_content(shown);
    std::string head = run_tspan_head(run, base);
    append_svg_attr(head, "xml:space", "preserve");
    if (!lists.dx.empty()) append_svg_attr(head, "dx", lists.dx);
    if (!lists.dy.empty()) append_svg_attr(head, "dy", lists.dy);
    ++run_tspans;
    return head + '>' + xml_escape_content(shown) + "</tspan>";
}

namespace {

std::string leader_tspan(const TabSegment& tab, const ResolvedTextAttrs& base,
                         const svgscene::AreaMeasureFn& measure, std::int32_t& run_tspans) {
    if (tab.leader.empty() || !(tab.leader_start < tab.leader_end) || !measure) return {};
    const double width = measure(tab.leader, base.area_font());
    const std::size_t count = tab_leader_count(tab.leader_start, tab.leader_end, width);
    if (count == 0) return {};
    std::string tag = "<tspan";
    append_svg_attr(tag, "x", number_text(tab.leader_end));
    append_svg_attr(tag, "text-anchor", "end");
    append_svg_attr(tag, "xml:space", "preserve");
    append_svg_attr(tag, "class", "ovra-tab-leader");
    tag += '>';
    const std::string copy = xml_escape_content(tab.leader);
    tag.reserve(tag.size() + copy.size() * count + 8);
    for (std::size_t i = 0; i < count; ++i) tag += copy;
    ++run_tspans;
    return tag + "</tspan>";
}

std::string story_slice(const std::string& text, std::uint64_t start, std::uint64_t end) {
    const std::uint64_t e = std::min<std::uint64_t>(end, text.size());
    if (start >= e) return {};
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(e - start));
}

}  // namespace

std::string tab_line_content(const LayoutLine& line, const std::string& text, const RunAttrsLookup& runs,
                             const ResolvedTextAttrs& base, std::uint64_t raw_offset,
                             const TextResolver& resolve, const svgscene::AreaMeasureFn& measure,
                             std::int32_t& run_tspans) {
    std::string out;
    const bool drop = line.drop_soft_hyphens;
    for (const TabSegment& tab : line.tab_segments) {
        out += leader_tspan(tab, base, measure, run_tspans);
        std::string tag = "<tspan";
        append_svg_attr(tag, "x", number_text(tab.x));
        if (!tab.anchor.empty()) append_svg_attr(tag, "text-anchor", tab.anchor);
        if (tab.start >= raw_offset) append_svg_attr(tag, "data-ovra-loff", std::to_string(tab.start - raw_offset));
        append_svg_attr(tag, "xml:space", "preserve");
        PendingShift pending;
        if (tab.pieces.empty()) {
            const std::string shown = resolve(story_slice(text, tab.start, tab.end), tab.start);
            const DisplacementLists lists =
                piece_displacements(text, tab.start, tab.end, line.displacements, true, false, drop, pending);
            if (!lists.dx.empty()) append_svg_attr(tag, "dx", lists.dx);
            if (!lists.dy.empty()) append_svg_attr(tag, "dy", lists.dy);
            out += tag + '>' + xml_escape_content(display_soft_hyphens(drop, shown)) + "</tspan>";
            ++run_tspans;
            continue;
        }
        out += tag + '>';
        for (std::size_t i = 0; i < tab.pieces.size(); ++i) {
            const RunRange& piece = tab.pieces[i];
            const ResolvedTextAttrs* attrs = runs ? runs(piece.run) : nullptr;
            const ResolvedTextAttrs& run = attrs ? *attrs : base;
            const std::string story = story_slice(text, piece.start, piece.end);
            std::string shown = resolve(story, piece.start);
            const bool same_length = shown.size() == story.size();
            shown = display_soft_hyphens(drop, substitute_digits(shown, run.digits_type));
            const DisplacementLists lists = piece_displacements(
                text, piece.start, piece.end, line.displacements, same_length, i + 1 < tab.pieces.size(), drop, pending);
            out += run_piece_markup(run, base, lists, shown, run_tspans);
        }
        out += "</tspan>";
        ++run_tspans;
    }
    return out;
}

std::string list_marker_tspan(const LayoutLine& line, const ResolvedTextAttrs& base, std::int32_t& run_tspans) {
    if (!line.list_marker || line.list_marker->text.empty()) return {};
    const ListMarker& marker = *line.list_marker;
    std::string tag = "<tspan";
    append_svg_attr(tag, "x", number_text(line.list_marker_x));
    if (!line.marker_anchor.empty()) append_svg_attr(tag, "text-anchor", line.marker_anchor);
    const std::string style = run_style_delta(marker.attrs, base);
    if (!style.empty()) append_svg_attr(tag, "style", style);
    append_run_annotation_delta(tag, marker.attrs, base);
    append_svg_attr(tag, "xml:space", "preserve");
    append_svg_attr(tag, "class", "ovra-list-marker");
    ++run_tspans;
    return tag + '>' + xml_escape_content(marker.text) + "</tspan>";
}

void append_space_run(std::string& out, std::uint64_t run_start, std::uint64_t a, std::uint64_t b,
                      std::uint64_t raw_offset, std::uint64_t length, const ResolvedTextAttrs& run,
                      const ResolvedTextAttrs& base) {
    const std::uint64_t begin = std::max(run_start + a, raw_offset);
    const std::uint64_t end = std::min(raw_offset + length, run_start + b);
    if (begin >= end) return;
    std::string tag = "<tspan";
    append_svg_attr(tag, "data-begin", std::to_string(begin - raw_offset));
    append_svg_attr(tag, "data-end", std::to_string(end - raw_offset));
    const std::string style = run_style_delta(run, base);
    if (!style.empty()) append_svg_attr(tag, "style", style);
    append_run_annotation_delta(tag, run, base);
    out += tag + "/>";
}

std::string first_baseline_kind(const std::string& setting) {
    // The story layout keeps the keyword itself; a table cell hands the IDML value.
    static const char* const kKeywords[] = {"ascent", "cap", "leading", "embox", "xheight", "fixed"};
    for (const char* keyword : kKeywords)
        if (setting == keyword) return setting;
    if (setting.empty() || setting == "AscentOffset") return "ascent";
    if (setting == "CapHeight") return "cap";
    if (setting == "LeadingOffset") return "leading";
    if (setting == "EmboxHeight") return "embox";
    if (setting == "XHeight") return "xheight";
    if (setting == "FixedHeight") return "fixed";
    return {};
}

void append_first_baseline_attrs(std::string& tag, const std::string& setting, double minimum) {
    const std::string kind = first_baseline_kind(setting);
    if (kind.empty()) return;
    if (kind == "fixed") {
        append_svg_attr(tag, "data-ovra-firstbaseline", "fixed:" + number_text(minimum));
        return;
    }
    append_svg_attr(tag, "data-ovra-firstbaseline", kind);
    if (minimum != 0) append_svg_attr(tag, "data-ovra-firstbaseline-min", number_text(minimum));
}

}  // namespace idml::proxy
