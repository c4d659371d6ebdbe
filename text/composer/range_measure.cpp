// The range measurer. The grid walk asks for the font at each code point, so it prefers the
// hooks' borrowed font over a copied one.
#include "text/composer/range_measure.h"

#include <algorithm>

#include "text/composer/area_text_scan.h"
#include "text/composer/character_classes.h"

namespace svgscene {
namespace {

// The font of the run at an area-text offset, kept alive in `scratch` when copied.
const AreaFont& font_at(const RangeMeasureContext& c, std::size_t offset, AreaFont& scratch) {
    const std::size_t story = offset + c.base;
    if (c.hooks && c.hooks->font_ref_at) return c.hooks->font_ref_at(story);
    if (c.hooks && c.hooks->font_at) {
        scratch = c.hooks->font_at(story);
        return scratch;
    }
    return *c.font;
}

double measure_text(const AreaMeasureFn* measure, const std::string& text, const AreaFont& font) {
    return measure && *measure ? (*measure)(text, font) : 0.0;
}

}  // namespace

bool grid_applies(bool grid_on, bool any_jidori, const ParaSetup* setup) {
    return grid_on && setup && (setup->wide_on_grid || any_jidori);
}

bool any_jidori(const std::vector<AreaRun>& runs, const AreaFont& area_font) {
    if (runs.empty()) return area_font.jidori >= 1;
    return std::any_of(runs.begin(), runs.end(),
                       [](const AreaRun& r) { return r.font.jidori >= 1; });
}

double measure_area_range(const RangeMeasureContext& c, std::size_t start, std::size_t end) {
    if (start >= end) return 0;
    const std::string& text = *c.text;
    double width = 0;
    if (grid_applies(c.grid_on, c.any_jidori, c.setup)) {
        width = measure_on_grid(c, start, end, c.setup->wide_on_grid);
    } else if (c.hooks_on && c.hooks && c.hooks->measure_range) {
        width = c.hooks->measure_range(start + c.base, end + c.base, *c.font);
    } else {
        const std::size_t e = std::min(end, text.size());
        width = start < e ? measure_text(c.measure, text.substr(start, e - start), *c.font) : 0;
    }
    if (c.soft_hyphen_seen && c.measure)
        width -= soft_hyphen_width(text, start, end, *c.measure, *c.font);
    return width;
}

double measure_on_grid(const RangeMeasureContext& c, std::size_t start, std::size_t end,
                       bool wide_on_grid) {
    const std::string& text = *c.text;
    end = std::min(end, text.size());
    AreaFont scratch;
    double width = 0;
    for (std::size_t at = start; at < end;) {
        const AreaFont& font = font_at(c, at, scratch);
        if (font.jidori < 1) {
            std::size_t next = at;
            const std::uint32_t cp = decode_utf8(text, next);
            const std::size_t piece_end = std::min(next, end);
            width += wide_on_grid && is_wide(cp)
                         ? c.cell_size
                         : measure_text(c.measure, text.substr(at, piece_end - at), font);
            at = next;
            continue;
        }
        const std::int32_t group = font.jidori;
        do {
            (void)decode_utf8(text, at);
        } while (at < end && font_at(c, at, scratch).jidori == group);
        width += group * c.cell_size;
    }
    return width;
}

double soft_hyphen_width(const std::string& text, std::size_t start, std::size_t end,
                         const AreaMeasureFn& measure, const AreaFont& font) {
    const std::size_t limit = std::min(text.size(), end);
    std::size_t count = 0;
    for (std::size_t at = start; at + 1 < limit;) {
        if (soft_hyphen_at(text, at)) {
            ++count;
            at += 2;
        } else {
            ++at;
        }
    }
    if (count == 0 || !measure) return 0;
    return static_cast<double>(count) * measure("\xC2\xAD", font);
}

double line_height_basis(const RangeMeasureContext& c, std::size_t start, std::size_t end) {
    if (c.hooks_on && c.hooks && c.hooks->line_height) {
        const double h = c.hooks->line_height(start + c.base, end + c.base, *c.font);
        if (h > 0) return h;
    }
    return c.font->size;
}

}  // namespace svgscene
