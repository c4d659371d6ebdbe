// Resolving a swatch reference to its screen colour.
#include "idml/resources/swatch_colour.h"

#include <algorithm>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_settings.h"
#include "idml/resources/swatch_inks.h"
#include "idml/resources/swatch_lookup.h"
#include "idml/resources/swatch_preview.h"

namespace idml {
namespace {

void scale_components(InkBreakdown& breakdown, double factor) {
    if (!(factor < 1)) return;
    for (InkComponent& c : breakdown.components) c.percent *= factor;
}

bool resolve_colour(DocModel& model, const svgscene::Node& color, double factor,
                    std::string& hex) {
    std::vector<double> values;
    if (!parse_number_list(color.attr("ColorValue"), values)) return false;
    const std::string space = color.attr("Space");
    const ColorSettings settings = read_color_settings(model);
    proxy::ColorSample sample;
    if (space == "RGB" && values.size() >= 3) {
        sample.space = proxy::ColorSample::kRgb;
        sample.profile = settings.rgb_profile;
    } else if (space == "LAB" && values.size() >= 3) {
        sample.space = proxy::ColorSample::kLab;
        sample.profile = settings.cmyk_profile;
    } else if (values.size() >= 4) {
        sample.space = proxy::ColorSample::kCmyk;
        sample.profile = settings.cmyk_profile;
    } else {
        return false;
    }
    const bool cmyk = sample.space == proxy::ColorSample::kCmyk;
    for (std::size_t i = 0; i < (cmyk ? 4u : 3u); ++i)
        sample.v[i] = cmyk ? values[i] * factor : values[i];
    double r = 0, g = 0, b = 0;
    sample.to_rgb(r, g, b);
    hex = rgb_hex(r, g, b);
    // The inks of a CMYK colour were already scaled; screen colours are tinted towards white.
    if (!cmyk) hex = tint_hex_rgb(hex, factor);
    return true;
}

}  // namespace

bool resolve_swatch_rgb(DocModel& model, const std::string& self, int depth, double factor,
                        std::string& hex, bool& none) {
    none = false;
    if (depth > kMaxSwatchDepth) return false;
    const svgscene::Node* node = find_resource_element(model, self);
    if (!node) return false;
    const std::string kind = resource_local_name(*node);
    const std::string name = node->attr("Name");
    if (kind == "Swatch" || name == "None") {
        none = true;
        return true;
    }
    if (self == "Color/Paper" || name == "Paper") {
        hex = "#ffffff";
        return true;
    }
    if (kind == "Tint") {
        const double w = std::clamp(resource_number_attr(*node, "TintValue", 100) / 100, 0.0, 1.0);
        return resolve_swatch_rgb(model, node->attr("BaseColor"), depth + 1, factor * w, hex,
                                  none);
    }
    if (kind == "MixedInk" || kind == "MixedInkGroup") {
        InkBreakdown breakdown;
        if (!ink_breakdown(model, self, breakdown)) return false;
        scale_components(breakdown, factor);
        hex = ink_breakdown_rgb(model, breakdown, cached_ink_table(model), SeparationPreview{},
                                none);
        return true;
    }
    if (kind == "Color") return resolve_colour(model, *node, factor, hex);
    return false;
}

bool swatch_rgb(DocModel& model, const std::string& self, double factor, std::string& hex,
                bool& none) {
    const SeparationPreview& preview = current_separation_preview();
    if (preview.active) {
        InkBreakdown breakdown;
        if (ink_breakdown(model, self, breakdown)) {
            scale_components(breakdown, factor);
            const std::vector<InkTableEntry>& table = cached_ink_table(model);
            hex = ink_breakdown_rgb(model, breakdown, table, preview, none);
            return true;
        }
    }
    return resolve_swatch_rgb(model, self, 0, factor, hex, none);
}

bool swatch_rgb_full(DocModel& model, const std::string& self, std::string& hex, bool& none) {
    return swatch_rgb(model, self, 1, hex, none);
}

}  // namespace idml
