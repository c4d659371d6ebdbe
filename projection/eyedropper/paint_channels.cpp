#include "projection/eyedropper/paint_channels.h"

#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_profiles.h"
#include "idml/resources/colour_settings.h"
#include "idml/resources/swatch_colour.h"
#include "projection/spreads/document_preference.h"

namespace idml::proxy {

PaintChannels paint_channels(DocModel& model, const std::string& paint_self, bool want_cmyk) {
    PaintChannels out;
    out.want_cmyk = want_cmyk;
    out.cmyk_profile = read_color_settings(model).cmyk_profile;
    if (paint_self.empty()) {
        out.reason = "nothing is painted, so there are no channels to show";
        return out;
    }
    std::string hex;
    bool none = false;
    if (!swatch_rgb_full(model, paint_self, hex, none) || (!none && hex.empty())) {
        out.reason = "this paint is not a flat colour (a gradient, or a reference the document does not "
                     "hold), so the panel has no channels to show";
        return out;
    }
    if (none) {
        out.reason = "the paint is [None], which is the absence of a colour and not a value";
        return out;
    }
    out.screen_colour = hex;
    std::vector<double> numbers;
    if (const svgscene::Node* swatch = model.resolve(model.find_self(paint_self))) {
        out.space = swatch->attr("Space");
        const std::string name = swatch->attr("Name");
        if (name != "$ID/") out.name = name;
        (void)parse_number_list(swatch->attr("ColorValue"), numbers);
    }
    if (want_cmyk && out.space == "CMYK" && numbers.size() >= 4) {
        for (int i = 0; i < 4; ++i) out.channels[i] = numbers[i];
        out.ok = out.exact = true;
        return out;
    }
    if (!want_cmyk && out.space == "RGB" && numbers.size() >= 3) {
        for (int i = 0; i < 3; ++i) out.channels[i] = numbers[i];
        out.ok = out.exact = true;
        return out;
    }
    int r = 0, g = 0, b = 0;
    if (!parse_hex_rgb(out.screen_colour, r, g, b)) {
        out.reason = "the colour on screen is not a #rrggbb value";
        return out;
    }
    if (!want_cmyk) {
        out.channels = {double(r), double(g), double(b), 0};
    } else if (cmyk_unmanaged()) {
        double cmyk[4];
        rgb_to_cmyk_naive(r, g, b, cmyk);
        out.channels = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    } else {
        // Managed CMYK goes through the profile's measured table, the conversion this build has.
        const MeasuredSeparation s = rgb_to_cmyk_measured(r, g, b, out.cmyk_profile);
        out.channels = {s.c, s.m, s.y, s.k};
    }
    out.ok = true;
    return out;
}

bool is_print_intent(DocModel& model) {
    const std::string intent = read_document_preference(model).intent;
    return intent != "WebIntent" && intent != "DigitalPublishingIntent" && intent != "MobileIntent";
}

}  // namespace idml::proxy
