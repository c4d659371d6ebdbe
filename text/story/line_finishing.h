#pragma once
// Finishing a composed line for right-to-left text: its direction, the offsets of combining
// marks (diacritics), the visual order of its level runs and, in right-to-left paragraphs,
// kashidas that take part of the justification stretch. The story layout calls finish_line
// once per composed line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/range_context.h"
#include "text/composer/area_types.h"
#include "text/shaping/area_font.h"
#include "text/story/paragraph_attrs.h"

namespace idml::proxy {

// "LeftToRightDirection" 1, "RightToLeftDirection" 2, anything else 0.
[[nodiscard]] std::uint8_t direction_code(std::string_view text);

// The bidirectional levels of the paragraph last asked for, reused while lines of that
// paragraph ask with the same base direction.
struct ParagraphLevelsCache {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    bool valid = false;
    std::uint8_t direction = 0;
    std::vector<std::uint8_t> levels;

    const std::vector<std::uint8_t>& levels_for(std::string_view block_text, std::uint64_t position,
                                                std::uint8_t direction,
                                                const std::vector<std::uint64_t>& run_bounds,
                                                const std::vector<RangeContext>& contexts);
};

// Combining marks of the spans moved by the diacritic settings of their ranges, by offset.
[[nodiscard]] std::vector<DiacriticAdjustment> diacritic_adjustments(
    std::string_view block_text, const std::vector<LayoutSpan>& spans,
    const std::vector<RangeContext>& contexts);

struct KashidaPlan {
    std::vector<std::vector<std::uint64_t>> per_run;  // by visual run
    std::uint64_t count = 0;
    double width = 0;
};

// A tatweel is never repeated more than this at one place, whatever the paragraph asks.
inline constexpr std::int64_t kMaxTatweelsPerPlace = 16;

[[nodiscard]] KashidaPlan distribute_kashidas(std::string_view block_text,
                                              const std::vector<VisualRun>& runs,
                                              const std::vector<RangeContext>& contexts,
                                              const svgscene::AreaMeasureFn& measure,
                                              double extra_per_space, std::int64_t space_count,
                                              double kashida_width);

// The line's style runs become the runs that overlap its bytes, [line.start, line.start + the
// composed line's length); its hyphen flag and soft-hyphen count come from the composed line.
void line_ranges(LayoutLine& line, const svgscene::AreaTspan& composed,
                 const std::vector<std::uint64_t>& run_bounds);

// When the composed line carries a list marker and the paragraph (by index, when in range) has
// one, the line shares that marker and takes the place and alignment the composer gave it.
void attach_list_marker(LayoutLine& line, const svgscene::AreaTspan& composed,
                        const std::vector<ResolvedParaAttrs>& paragraphs, std::size_t paragraph);

// The composed line's inline items (annotation marks) join the line's items, their offsets moved
// by `base` into story offsets, each with the story runs under its span.
void copy_inline_items(LayoutLine& line, const svgscene::AreaTspan& composed, std::uint64_t base,
                       const std::vector<std::uint64_t>& run_bounds);

void finish_line(LayoutLine& line, std::uint64_t line_start, std::string_view block_text,
                 const std::vector<std::uint64_t>& run_bounds,
                 const std::vector<RangeContext>& contexts,
                 const std::vector<ResolvedParaAttrs>& paragraphs, std::size_t paragraph,
                 const svgscene::AreaMeasureFn& measure, ParagraphLevelsCache& cache);

}  // namespace idml::proxy
