// Half an em per character and 0.26 em per space, with the font's spacing lengths on top.
#include "text/story/width_estimate.h"

#include <string>

#include "text/composer/spacing_values.h"

namespace idml::proxy {
namespace {

double estimate_width(const std::string& text, const svgscene::AreaFont& font) {
    double glyphs = 0;
    double spaces = 0;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == 0x20 || b == 0x09) {
            spaces += 1;
        } else if (b < 0x80 || b > 0xBF) {  // continuation bytes belong to their character
            glyphs += 1;
        }
    }
    const double size = font.size > 0 ? font.size : 12;
    const double scale = font.horizontal_scale > 0 ? font.horizontal_scale : 1;
    return (0.5 * glyphs + 0.26 * spaces) * size * scale +
           svgscene::letter_spacing_px(font) * (glyphs + spaces) +
           svgscene::word_spacing_px(font) * spaces + svgscene::kerning_px(font);
}

}  // namespace

svgscene::AreaMeasureFn estimate_area_measure() { return &estimate_width; }

}  // namespace idml::proxy
