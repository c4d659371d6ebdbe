#pragma once
// The pieces every writer of composed lines shares (frame text, table cells, footnotes): the
// per-character dx/dy lists of a run piece, digit and kashida shaping of bidirectional pieces,
// tab segments with their leaders, the list marker, warichu spacers, the space-run element and
// the first-baseline attributes of a text area.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/resolved_run.h"
#include "text/shaping/area_font.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// Turns story text (placeholders of special characters included) into what the reader sees;
// given the text and the story offset of its first byte.
using TextResolver = std::function<std::string(const std::string& text, std::uint64_t offset)>;
// The attributes of run `index`; null when there is no such run.
using RunAttrsLookup = std::function<const ResolvedTextAttrs*(std::size_t index)>;

[[nodiscard]] RunAttrsLookup run_attrs_lookup(const std::vector<StoryRun>& runs);
// The resolver that keeps the text as it is.
[[nodiscard]] TextResolver identity_resolver();

// A shift handed from one character (or piece of a line) to the next, so that a displaced
// character moves alone.
struct PendingShift {
    double dx = 0;
    double dy = 0;
    [[nodiscard]] bool zero() const { return dx == 0 && dy == 0; }
};

struct DisplacementLists {
    std::string dx;
    std::string dy;
};

struct ShapedPiece {
    std::string text;
    std::string dx;
    std::string dy;
};

// The numbers up to the last one that is not 0, blank-separated; empty when all are 0.
[[nodiscard]] std::string displacement_list_text(const std::vector<double>& numbers);

// Every soft hyphen (U+00AD) removed except one that ends the text.
[[nodiscard]] std::string clean_soft_hyphens(const std::string& text);
// clean_soft_hyphens when the line drops soft hyphens, else the text unchanged.
[[nodiscard]] std::string display_soft_hyphens(bool drop, const std::string& text);

// The dx and dy lists of story text [start, end): one entry per character, the displacement of
// the character at that offset and the undoing of it on the next. `pending` comes in from the
// previous piece; what remains goes to the next piece when `more_follow`, else onto the last
// entry. With `use` false only the pending shift is placed.
[[nodiscard]] DisplacementLists piece_displacements(const std::string& text, std::uint64_t start,
                                                    std::uint64_t end,
                                                    const std::vector<GlyphDisplacement>& displacements,
                                                    bool use, bool more_follow,
                                                    bool drop_soft_hyphens, PendingShift& pending);

// A bidirectional piece as written: native digits of the run, a tatweel before the character
// at each kashida offset, dropped soft hyphens left out, and its dx/dy lists as above.
// `kashidas` and `displacements` may be null (not used).
[[nodiscard]] ShapedPiece shape_piece_text(const std::string& piece, std::uint64_t offset,
                                           const ResolvedTextAttrs& attrs,
                                           const std::vector<std::uint64_t>* kashidas,
                                           const std::vector<GlyphDisplacement>* displacements,
                                           bool more_follow, bool drop_soft_hyphens,
                                           PendingShift& pending);

// "<tspan dx=..."></tspan>" for a positive shift, which is then spent; else empty.
[[nodiscard]] std::string dx_spacer_tspan(double& shift);

// Leader copies a tab leader repeats; a count above this is no real leader.
inline constexpr std::size_t kMaxLeaderRepeats = 10000;
// How many copies of a leader `width` wide fill [from, to): 0 for a width that is not
// positive, a quotient that is not finite or below 1, and past kMaxLeaderRepeats.
[[nodiscard]] std::size_t tab_leader_count(double from, double to, double width);

// "<tspan" with `style` and the run annotations of `run` against `base` (nothing when alike).
[[nodiscard]] std::string run_tspan_head(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base);

// A run piece as written: its escaped text alone when it draws like the base, has no manual
// kerning and no displacements; else inside a run tspan (counted in `run_tspans`).
[[nodiscard]] std::string run_piece_markup(const ResolvedTextAttrs& run, const ResolvedTextAttrs& base,
                                           const DisplacementLists& lists, const std::string& shown,
                                           std::int32_t& run_tspans);

// What the tab segments of a line draw: each leader, then the tab's text as a positioned
// tspan with its runs. Empty for a line without tab segments. `text` is the story (or cell)
// text the line's offsets index; `raw_offset` the offset of the area's first byte. Counts each
// tspan in `run_tspans`.
[[nodiscard]] std::string tab_line_content(const LayoutLine& line, const std::string& text,
                                           const RunAttrsLookup& runs, const ResolvedTextAttrs& base,
                                           std::uint64_t raw_offset, const TextResolver& resolve,
                                           const svgscene::AreaMeasureFn& measure,
                                           std::int32_t& run_tspans);

// The list marker of the line as a tspan of class "ovra-list-marker"; empty without a marker
// or with an empty marker text.
[[nodiscard]] std::string list_marker_tspan(const LayoutLine& line, const ResolvedTextAttrs& base,
                                            std::int32_t& run_tspans);

// The self-closing tspan that keeps the attributes of whitespace [a, b) of a run starting at
// story offset `run_start`, clipped to the area [raw_offset, raw_offset + length); nothing
// when the clipped range is empty.
void append_space_run(std::string& out, std::uint64_t run_start, std::uint64_t a, std::uint64_t b,
                      std::uint64_t raw_offset, std::uint64_t length, const ResolvedTextAttrs& run,
                      const ResolvedTextAttrs& base);

// The keyword of a FirstBaselineOffset value ("ascent", "cap", "leading", "embox", "xheight",
// "fixed"; "ascent" for an empty value), a keyword itself, empty for any other value.
[[nodiscard]] std::string first_baseline_kind(const std::string& setting);
// `data-ovra-firstbaseline` and `data-ovra-firstbaseline-min` for a FirstBaselineOffset value
// and its minimum: "fixed:" and the value for a fixed offset, else the keyword and the minimum
// when it is not 0; nothing for an unknown setting.
void append_first_baseline_attrs(std::string& tag, const std::string& setting, double minimum);

}  // namespace idml::proxy
