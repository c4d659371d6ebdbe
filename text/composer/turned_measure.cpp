// The turned measure over the vertical advance.
#include "text/composer/turned_measure.h"

#include <utility>

#include "text/composer/vertical_measure.h"

namespace svgscene {

AreaMeasureFn vertical_string_extent(AreaMeasureFn measure, AreaLayoutGrid grid) {
    return [measure = std::move(measure), grid](const std::string& text, const AreaFont& font) {
        return vertical_advance(text, 0, text.size(), font, measure, grid);
    };
}

}  // namespace svgscene
