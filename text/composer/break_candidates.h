#pragma once
// Where a word may break and which break the last word of a line takes: hyphenation exceptions,
// soft and explicit hyphens, the hyphenation provider or letter boundaries, dictionary breaks of
// scripts written without spaces, the width of an added hyphen, the drop cap of a paragraph, and
// the small questions a line walk asks about its text (no-break ranges, reserved gaps,
// paragraph bounds). Used by both composer roads, on the thread composing the area.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/fit_tests.h"
#include "text/composer/para_setup.h"
#include "text/composer/range_measure.h"

namespace svgscene {

// A place where the next line may begin, and whether a hyphen is drawn before it.
struct BreakPoint {
    std::size_t offset = 0;
    bool hyphen = false;

    friend bool operator==(const BreakPoint&, const BreakPoint&) = default;
};

struct DropCapRecord {
    bool enabled = false;
    std::size_t start = 0;
    std::size_t end = 0;  // first byte after the drop-cap characters
    double size = 0;
    double width = 0;
    std::int32_t lines = 0;

    friend bool operator==(const DropCapRecord&, const DropCapRecord&) = default;
};

// What a line walk over one area's text knows when it asks about breaks. Pointers are borrowed
// from the composition and outlive the walk; the walk belongs to the thread composing the area.
struct BreakWalk {
    const std::string* text = nullptr;
    const AreaAttrs* attrs = nullptr;
    const RangeMeasureContext* measure = nullptr;  // also gives the hooks and the base offset
    const ParaSetup* setup = nullptr;              // the paragraph being broken
    // The paragraph holds U+00AD: its soft hyphens are its only hyphenation points.
    bool paragraph_has_soft_hyphen = false;
    double default_hyphen_width = 0;

    // The hooks when they are usable (both span hooks present), else null.
    [[nodiscard]] const AreaStyleHooks* hooks() const;
    [[nodiscard]] std::uint64_t base() const { return measure ? measure->base : 0; }

    // The last dictionary question and its answer.
    std::size_t dictionary_from = 0;
    std::size_t dictionary_to = 0;
    bool dictionary_valid = false;
    std::vector<std::size_t> dictionary_answer;
};

// The break candidates of the word [s, e), ascending, no offset twice.
[[nodiscard]] std::vector<BreakPoint> break_candidates(const BreakWalk& walk, std::size_t s,
                                                       std::size_t e);

// Word boundaries of [p, q) from the word-break provider when the range holds a script written
// without spaces; absolute offsets. The last answer is kept for the same range.
[[nodiscard]] const std::vector<std::size_t>& dictionary_breaks(BreakWalk& walk, std::size_t p,
                                                                std::size_t q);

// The break inside the last word [a, b) of a line starting at `line_start` with `available`
// width: none when hyphenation may not break it or nothing fits. `hyphen` is true when there
// was no candidate at all.
struct HyphenationChoice {
    std::optional<std::size_t> offset;
    bool hyphen = true;
};
[[nodiscard]] HyphenationChoice choose_hyphenation_break(const BreakWalk& walk, FitTests& fits,
                                                         std::size_t a, std::size_t b,
                                                         std::size_t line_start, double available,
                                                         bool last_word,
                                                         std::int32_t consecutive_hyphens);

// The width of the hyphen drawn at a break at `u`, in the font of the character before it.
[[nodiscard]] double hyphen_width_at(const BreakWalk& walk, std::size_t u);

// `offset` (area text) lies inside one of the hooks' no-break ranges [start, end).
[[nodiscard]] bool in_no_break_range(const BreakWalk& walk, std::size_t offset);
// Some no-break range meets the closed range [start, end] (area text).
[[nodiscard]] bool touches_no_break_range(const BreakWalk& walk, std::size_t start,
                                          std::size_t end);

// The drop cap of paragraph [s, e) in `font` at `size`; disabled unless the setup asks for one
// that leaves text after it.
[[nodiscard]] DropCapRecord drop_cap_record(const std::string& text, std::size_t s, std::size_t e,
                                            const ParaSetup& setup, const AreaFont& font,
                                            double size, const AreaMeasureFn& measure);
// How far line `line` of the paragraph starts in because of its drop cap; `extra` is the
// further offset the caller keeps for lines beside it.
[[nodiscard]] double drop_cap_line_offset(const DropCapRecord& drop, std::size_t line,
                                          const ParaSetup& setup, double extra);

// Paragraphs of a text found lazily at "\n": paragraph i runs from its start to its "\n" (or
// the text end). An empty text is one empty paragraph, and a "\n" at the very end opens
// another. The text is borrowed for the finder's life.
class ParagraphFinder {
public:
    explicit ParagraphFinder(const std::string* text) : text_(text) {}
    // Paragraph i exists.
    [[nodiscard]] bool paragraph_bounds_through(std::size_t i);
    [[nodiscard]] std::size_t start(std::size_t i) const { return starts_[i]; }
    [[nodiscard]] std::size_t end(std::size_t i) const { return ends_[i]; }

private:
    const std::string* text_;
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> ends_;
    std::size_t search_ = 0;
    bool done_ = false;
};

// The area's first-baseline offset for a font at a size and leading.
[[nodiscard]] double first_baseline_for_area(const AreaAttrs& attrs, const AreaFont& font,
                                             double size, double leading);
// The reserved gap at exactly `offset`, if any (its height).
[[nodiscard]] std::optional<double> block_at(const AreaAttrs& attrs, std::size_t offset);
// A reserved gap lies strictly between a and b.
[[nodiscard]] bool block_inside(const AreaAttrs& attrs, std::size_t a, std::size_t b);

// The paragraph's run key for the memo, asked once and kept. Rich text asks the hooks' run_key
// over story offsets; plain text the caller's builder, whose neighbouring pieces with equal
// fonts are merged into the first.
class RangeRunKey {
public:
    using PlainBuilder = std::function<bool(std::size_t, std::size_t, AreaRunKey&)>;
    [[nodiscard]] const std::optional<AreaRunKey>& get(const BreakWalk& walk, std::size_t start,
                                                       std::size_t end, bool rich,
                                                       const PlainBuilder& plain);

private:
    bool asked_ = false;
    std::optional<AreaRunKey> key_;
};

// Effective leading of a paragraph: automatic (size x 1.2 to hundredths, 12 for a size that is
// not positive) when asked for, and also when the set leading is not a finite positive number.
[[nodiscard]] double paragraph_leading(const ParaSetup& setup, double size);

}  // namespace svgscene
