#pragma once
// The story layout's record of one composed line: where it sits, which story bytes it holds, the
// range contexts it spans, and what line finishing adds for right-to-left text (visual runs with
// their kashidas, diacritic adjustments, the reduced space stretch).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/composer/area_text_scan.h"

namespace idml::proxy {

struct ListMarker;

// A piece of a line set in one range context; offsets in the block text.
struct LayoutSpan {
    std::int64_t context = -1;  // index into the range contexts
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

// How far a combining mark moves from where shaping put it.
struct DiacriticAdjustment {
    std::uint64_t offset = 0;  // byte offset of the mark in the block text
    double dx = 0;
    double dy = 0;
};

// The line's run record: what the drawing of the line applies on top of the composed glyphs.
struct LineRunRecord {
    std::vector<DiacriticAdjustment> diacritics;  // ordered by offset
};

// The part [start, end) of run `run` that a stretch of text overlaps, as the range measure
// gives it.
using RunRange = svgscene::RunPiece;

// A run of one embedding level in visual order.
struct VisualRun {
    std::uint64_t start = 0;  // byte offsets in the block text
    std::uint64_t end = 0;
    std::uint32_t level = 0;  // odd: right to left
    std::vector<RunRange> ranges;  // runs overlapping [start, end)
    // One entry per tatweel inserted after that byte offset, ascending.
    std::vector<std::uint64_t> kashidas;
};

// A tab of a line and the leader that fills the space before its text, if any.
struct TabSegment {
    double x = 0;        // where the tab's text is aligned
    std::string anchor;  // its alignment, as a text-anchor
    std::uint64_t start = 0;  // story offsets of the text the tab governs
    std::uint64_t end = 0;
    std::string leader;  // empty: no leader
    double leader_start = 0;
    double leader_end = 0;
    // The story runs of the tab's text, in order; empty: the text is drawn like the frame's base.
    std::vector<RunRange> pieces;
};

// A glyph the composer placed on its own (a vertical cell, a rotated or scaled character).
struct PositionedGlyph {
    double x = 0;
    double y = 0;
    double rotation = 0;       // degrees
    std::uint64_t offset = 0;  // story offset of its character
    std::string text;
    bool vertical_cell = false;
    double scale = 0;  // horizontal scale in percent; 0 or 100: none
};

// How far one character moves from where shaping put it; the character after it moves back.
struct GlyphDisplacement {
    std::uint64_t offset = 0;  // story offset
    double dx = 0;
    double dy = 0;
};

// Ruby, emphasis marks or warichu set with the line.
struct AnnotationItem {
    std::int32_t kind = 0;  // 0 ruby, 1 kenten, 2 warichu
    double x = 0;
    double y = 0;
    double rotation = 0;
    double size = 0;
    double scale = 100;  // horizontal, percent
    std::string text;
    std::string fill;
    std::string family;
    std::string weight;
    std::string style;
    std::uint64_t start = 0;  // the annotated story range
    std::uint64_t end = 0;
    std::int32_t warichu_line = 0;
    bool fixed_width = false;    // the annotation takes room in the line
    bool carries_width = false;  // the first item of such a span holds its width
    bool vertical_cell = false;
    double width = 0;
};

// One item record of a composed line (an annotation, an inline object or a marker piece), its
// story offsets shifted to story offsets when the line is recorded.
struct LineItem {
    std::int32_t kind = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    double x = 0;
    double y = 0;
    std::vector<RunRange> ranges;  // the story runs under [start, end)
};

// A text replacement that line finishing made in the line's text (a dropped soft hyphen, a
// kashida): where it stands in the story and what the line shows instead.
struct LineReplacement {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string text;
};

struct LayoutLine {
    std::int32_t cell = 0;    // index into the layout's cells
    std::int32_t frame = 0;   // the cell's frame
    std::uint32_t column = 0;  // the cell's column
    std::uint64_t line_word = 0;  // the composer's flag word of the line
    double baseline = 0;
    std::string anchor;  // text-anchor of the line: "", "middle" or "end"
    std::string marker_anchor;
    std::uint64_t start = 0;  // story offsets of the line's text
    std::uint64_t end = 0;
    double size = 0;    // the type size the line was set at
    double height = 0;  // top = baseline - 0.8 * max(size, 0); bottom = top + height
    double drop_cap_size = 0;  // > 0 on the line that holds a paragraph's drop-cap characters
    std::int32_t drop_cap_lines = 0;
    std::vector<LineReplacement> replacements;
    bool replaced = false;
    double glyph_scale = 1.0;

    double x = 0;  // origin of the line in the cell's frame
    double word_space_adjust = 0;
    double letter_space_adjust = 0;
    double remaining_slack = 0;  // what justification could not distribute
    bool follows_marker = false;  // the line's text follows its list marker
    bool uniform = false;  // every style run resolves to the attributes of the first
    std::vector<LineItem> items;

    std::string text;
    std::vector<LayoutSpan> spans;
    double extra_per_space = 0;  // justification stretch of each space
    LineRunRecord run;
    bool rtl = false;
    std::vector<VisualRun> visual_runs;
    std::shared_ptr<const ListMarker> list_marker;
    // The story runs the line shows, in order (`run` indexes the layout's runs), with the story
    // offsets each covers.
    std::vector<RunRange> style_runs;
    bool hyphenated = false;  // the line ends inside a word broken by a hyphen
    std::int32_t soft_hyphens_removed = 0;  // soft hyphens taken out of the line's text
    std::vector<TabSegment> tab_segments;

    // What the projection draws beyond the runs.
    bool has_decorations = false;
    bool drop_soft_hyphens = false;
    bool statistics = false;
    std::vector<PositionedGlyph> glyphs;
    std::vector<GlyphDisplacement> displacements;  // ordered by offset
    std::vector<AnnotationItem> annotations;
    double list_marker_x = 0;  // where the list marker is drawn; aligned by marker_anchor

    [[nodiscard]] double top() const { return baseline - 0.8 * (size > 0 ? size : 0); }
    [[nodiscard]] double bottom() const { return top() + height; }
    // Where the line's text of `width` begins, from its origin and anchor.
    [[nodiscard]] double start_x(double width) const {
        return anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    }
};

}  // namespace idml::proxy
