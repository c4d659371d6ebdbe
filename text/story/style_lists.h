#pragma once
// The records of a paragraph style's automatic character-style lists (nested, line and GREP
// styles) and the span every list applier returns.

#include <cstdint>
#include <string>
#include <vector>

namespace idml::proxy {

// What ends a nested style when its delimiter is given as an enumeration name.
enum NestedDelimiter : std::int32_t {
    kNestedNone = 0,
    kNestedSentence = 1,
    kNestedAnyWord = 2,
    kNestedAnyCharacter = 3,
    kNestedLetters = 4,
    kNestedDigits = 5,
    kNestedTabs = 6,
    kNestedInlineGraphic = 7,
    kNestedDropcap = 8,
    kNestedForcedLineBreak = 9,
    kNestedEndNestedStyle = 10,
    kNestedIndentHereTab = 11,
    kNestedEmSpace = 12,
    kNestedEnSpace = 13,
    kNestedNonbreakingSpace = 14,
    kNestedAutoPageNumber = 15,
    kNestedSectionMarker = 16,
    kNestedRepeat = 17,
};

struct NestedStyle {
    std::string character_style;  // empty: the range is consumed but gets no span
    std::string delimiter;        // literal text, or the enumeration's name
    bool delimiter_is_enumeration = false;
    std::int32_t delimiter_code = kNestedNone;  // counts only with the enumeration flag
    std::int32_t repetition = 1;                // below 1 acts as 1
    bool inclusive = true;                      // through the delimiter, else up to it
    bool operator==(const NestedStyle&) const = default;
};

struct LineStyle {
    std::string character_style;
    std::int32_t line_count = 1;   // below 1 acts as 1
    std::int32_t repeat_last = 0;  // meaningful on the last entry only
    bool operator==(const LineStyle&) const = default;
};

struct GrepStyle {
    std::string character_style;
    std::string expression;  // exactly as stored, never trimmed
    bool operator==(const GrepStyle&) const = default;
};

// The three lists of one style element or resolved paragraph; a flag says the list element was
// present (even empty), which lets an empty list override a non-empty one further down a chain.
struct ParagraphStyleLists {
    std::vector<NestedStyle> nested;
    std::vector<GrepStyle> grep;
    std::vector<LineStyle> line;
    bool has_nested = false;
    bool has_grep = false;
    bool has_line = false;
    bool operator==(const ParagraphStyleLists&) const = default;
};

// A byte range [start, end) of the paragraph's UTF-8 text with the character style applied to it.
struct StyleSpan {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string character_style;
    bool operator==(const StyleSpan&) const = default;
};

}  // namespace idml::proxy
