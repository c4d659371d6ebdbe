#pragma once
// Text chrome: condition and tracked-change highlights and underlines, and the markers of
// notes, changes and hidden text, drawn over a frame's lines as screen-only marks; and the
// line measuring the chrome and the invisibles share.

#include <cstdint>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/offset_marks.h"
#include "text/layout/resolved_run.h"
#include "text/shaping/area_font.h"

namespace idml::proxy {

// One highlighted or underlined range.
struct ConditionMark {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string color;
    std::string indicator_method;
    std::string underline_appearance;
    bool printable = false;
};

// A marker at one story offset: 0 hidden text, 1 note, 2 change.
struct ChromeMarker {
    const TextChromeMark* mark = nullptr;
    std::int32_t kind = 0;
};

// A wave needing more segments than this is drawn straight: no real line comes near it.
inline constexpr std::size_t kMaxWavySegments = 10000;

// The distance along the line from its start to story offset `offset`, measured run by run
// with `measure`; `total` (when given) gets the width of the whole line.
[[nodiscard]] double line_offset_x(const LayoutLine& line, const std::string& text,
                                   const std::vector<StoryRun>& runs,
                                   const ResolvedTextAttrs& fallback,
                                   const svgscene::AreaMeasureFn& measure, std::uint64_t offset,
                                   double* total = nullptr);

// `data-ovra-screen-only` "1" unless printable, then `data-ovra-locked` "true".
void append_chrome_flags(std::string& tag, bool printable);

// The path data of a wavy underline from x0 to x1 at y with step k; empty when the range is
// not finite or would need more than kMaxWavySegments segments.
[[nodiscard]] std::string wavy_underline_path(double x0, double x1, double y, double k);

}  // namespace idml::proxy
