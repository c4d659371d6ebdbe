// Spacing readers (C locale numbers) and the direct-shaping lookup.
#include "text/composer/spacing_values.h"

#include <cmath>

#include "foundation/c_locale_number.h"
#include "text/composer/area_text_codecs.h"
#include "text/composer/composer_switches.h"

namespace svgscene {

double css_spacing_length(const std::string& text, double size) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return 0;
    const std::size_t e = text.find_last_not_of(" \t");
    const std::string t = text.substr(b, e - b + 1);
    if (t == "normal") return 0;
    char* stop = nullptr;
    const double v = qv::strtod_c(t.c_str(), &stop);
    if (stop == t.c_str() || !std::isfinite(v)) return 0;
    if (stop[0] == 'e' && stop[1] == 'm') return v * size;
    if (stop[0] == 'p' && stop[1] == 't') return v * 4.0 / 3.0;
    return v;
}

double letter_spacing_px(const AreaFont& font) {
    return css_spacing_length(font.letter_spacing, font.size);
}

double word_spacing_px(const AreaFont& font) {
    return css_spacing_length(font.word_spacing, font.size);
}

double kerning_px(const AreaFont& font) {
    if (font.kern_value == 0 || !std::isfinite(font.kern_value)) return 0;
    return font.kern_value / 1000.0 * font.size;
}

namespace {

// Rounded to thousandths and written in the paragraph overrides' number form.
std::string thousandths(double value) { return format_area_number(std::round(value * 1000) / 1000); }

}  // namespace

std::string format_word_spacing(const AreaTspan& line, const AreaFont& font) {
    const double extra = line.word_spacing_extra;
    if (std::fabs(extra) < 1e-9) return {};
    return thousandths(word_spacing_px(font) + extra);
}

std::string format_letter_spacing(const AreaTspan& line, const AreaFont& font) {
    const double extra = line.letter_spacing_extra;
    if (std::fabs(extra) < 1e-9) return {};
    return thousandths(letter_spacing_px(font) + extra);
}

std::string format_hscale(const AreaTspan& line, double font_scale_percent) {
    const double scale = line.glyph_scale;
    if (std::fabs(scale - 1) < 1e-9) return {};
    return thousandths(scale * (font_scale_percent > 0 ? font_scale_percent : 100));
}

const AreaSegmentFn* direct_shaping_measure(const AreaMeasureFn& measure) {
    if (!direct_shaping_enabled()) return nullptr;
    const auto* shaping = measure.target<AreaShapingMeasure>();
    return shaping && shaping->segment ? &shaping->segment : nullptr;
}

}  // namespace svgscene
