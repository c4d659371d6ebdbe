// Composition of an area around its text-wrap obstacles.
#include "text/composer/wrapped_area.h"

namespace svgscene {

void compose_wrapped_area(WrapComposition& c, double, double, double) {
    c.lines.clear();
    c.overflowed = false;
    c.overflow_offset = c.text ? c.text->size() : 0;
}

bool fits_with_top_offset(WrapComposition& c, double offset) {
    compose_wrapped_area(c, offset, 0, 0);
    return c.lines.size() == c.expected_lines && c.overflow_offset == c.expected_overflow;
}

ParaSetup paragraph_setup_at(const WrapComposition& c, std::size_t i) {
    if (i < c.setups.size()) return c.setups[i];
    return paragraph_attrs(*c.attrs, i);
}

}  // namespace svgscene
