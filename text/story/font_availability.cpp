// Font availability of runs and the first-baseline model of frames.
#include "text/story/font_availability.h"

#include "text/composer/first_baseline.h"
#include "text/story/frame_option_codes.h"

namespace idml::proxy {

void apply_font_match(ResolvedTextAttrs& attrs, const FontMatch& match) {
    switch (match.status) {
        case 1:
            if (match.name_variant &&
                (match.family != attrs.font_family || match.style != attrs.font_style)) {
                attrs.substitute_family = match.family;
                attrs.substitute_style = match.style;
            }
            break;
        case 2:
            attrs.substitute_family = match.family;
            attrs.substitute_style = match.style;
            attrs.font_substituted = true;
            break;
        case 3: attrs.font_missing = true; break;
        default: break;
    }
}

void note_font_status(DocModel& model, ResolvedTextAttrs& attrs) {
    if (attrs.composite_font_plan || !model.font_resolver) return;
    model.apply_font_resolution(attrs, attrs.font_family, attrs.font_style);
}

std::string first_baseline_model(const std::string& first_baseline_offset) {
    return svgscene::first_baseline_model_name(first_baseline_code(first_baseline_offset));
}

}  // namespace idml::proxy
