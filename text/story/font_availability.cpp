// Font availability of runs and the first-baseline model of frames.
#include "text/story/font_availability.h"

#include "document_ops/text_resources/font_resolver.h"
#include "text/composer/first_baseline.h"
#include "text/story/frame_option_codes.h"

namespace idml::proxy {

namespace {

// `family` and `style` are the names the resolver was asked for.
void apply_match(ResolvedTextAttrs& attrs, const FontMatch& match, const std::string& family,
                 const std::string& style) {
    switch (match.status) {
        case 1:
            if (match.name_variant && (match.family != family || match.style != style)) {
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

}  // namespace

void apply_font_match(ResolvedTextAttrs& attrs, const FontMatch& match) {
    apply_match(attrs, match, attrs.font_family, attrs.font_style);
}

void note_font_status(DocModel& model, ResolvedTextAttrs& attrs) {
    if (attrs.composite_font_plan || !model.font_resolver) return;
    model.apply_font_resolution(attrs, attrs.font_family, attrs.font_style);
}

std::string first_baseline_model(const std::string& first_baseline_offset) {
    return svgscene::first_baseline_model_name(first_baseline_code(first_baseline_offset));
}

}  // namespace idml::proxy

namespace idml {

void DocModel::apply_font_resolution(proxy::ResolvedTextAttrs& attrs, const std::string& family,
                                     const std::string& style) {
    if (!font_resolver) return;
    const FontResolution answer = font_resolver->resolve(family, style);
    proxy::FontMatch match;
    match.status = static_cast<std::int32_t>(answer.kind);
    match.family = answer.face.family;
    match.style = answer.face.style;
    match.name_variant = answer.alias;
    // The request is copied first: `family` and `style` may be the run's own substitute texts.
    const std::string asked_family = family;
    const std::string asked_style = style;
    proxy::apply_match(attrs, match, asked_family, asked_style);
}

}  // namespace idml
