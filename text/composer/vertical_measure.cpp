#include "text/composer/vertical_measure.h"

#include <algorithm>

#include "text/composer/annotations.h"
#include "text/composer/area_text_scan.h"
#include "text/composer/area_value_checks.h"
#include "text/composer/character_classes.h"
#include "text/composer/spacing_values.h"
#include "text/composer/turned_measure.h"

namespace svgscene {

namespace {

// Characters that keep their horizontal width in a column.
bool measured_as_set(std::uint32_t c) { return c == '\t' || c == ' ' || c == 0xAD; }

}  // namespace

double vertical_advance(std::string_view text, std::size_t start, std::size_t end,
                        const AreaFont& font, const AreaMeasureFn& measure,
                        const AreaLayoutGrid& grid) {
    end = std::min(end, text.size());
    if (start >= end) return 0;
    const double em = font.size > 0 ? font.size : 1;
    const bool grid_on = grid_counts(grid);
    if (font.tate_chu_yoko) return grid_on ? grid.c : em;
    const double upright = grid_on ? grid.c : em + letter_spacing_px(font);
    double sum = 0;
    std::size_t at = start;
    while (at < end) {
        const std::size_t from = at;
        const std::uint32_t c = decode_utf8(text, at);
        if (!measured_as_set(c) && (font.rotate_single_byte || is_wide(c))) {
            sum += upright;
        } else if (measure) {
            sum += measure(std::string(text.substr(from, std::min(at, end) - from)), font);
        }
    }
    return sum;
}

double vertical_range_extent(const VerticalMeasureContext& context, std::uint64_t start,
                             std::uint64_t end, const AreaFont& font) {
    if (!context.text || end < context.base) return 0;
    const std::string& text = *context.text;
    const std::size_t from = start > context.base ? start - context.base : 0;
    const std::size_t to = std::min<std::uint64_t>(text.size(), end - context.base);
    if (from >= to) return 0;
    static const AreaMeasureFn kNone;
    const AreaMeasureFn& measure = context.measure ? *context.measure : kNone;
    const AreaStyleHooks* hooks = context.hooks && context.hooks->font_at ? context.hooks : nullptr;
    auto font_at = [&](std::size_t offset) {
        return hooks ? hooks->font_at(offset + context.base) : font;
    };
    const AreaMeasureFn vertical_string = vertical_string_extent(measure, context.grid);

    const std::vector<AnnotSegment> stretches =
        annotated_segments(text, from, to, hooks, context.base);
    double sum = 0;
    std::size_t at = from;
    auto measure_singly = [&](std::size_t until) {
        while (at < until) {
            const std::size_t c = at;
            (void)decode_utf8(text, at);
            sum += vertical_advance(text, c, std::min(at, until), font_at(c), measure,
                                    context.grid);
        }
    };
    for (const AnnotSegment& s : stretches) {
        measure_singly(s.start);
        const AreaFont stretch_font = font_at(s.start);
        double extent = vertical_advance(text, s.start, s.end, stretch_font, measure, context.grid);
        if (warichu_has_content(*s.annotation) || s.starts_new) {
            extent = annotated_extent(*s.annotation, s.base_text, stretch_font, vertical_string,
                                      extent, nullptr, nullptr);
        }
        sum += extent;
        at = s.end;
    }
    measure_singly(to);
    return sum;
}

}  // namespace svgscene
