#pragma once
// The colour channels of one paint for the colour panel (CMYK percentages or red, green and
// blue, exact from the swatch or converted from the colour on screen, or the sentence saying why
// there are none) and whether the document's intent is print or screen.

#include <array>
#include <string>

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct PaintChannels {
    bool ok = false;
    bool want_cmyk = false;
    std::array<double, 4> channels{0, 0, 0, 0};
    bool exact = false;
    std::string screen_colour;
    std::string name;
    std::string space;
    std::string cmyk_profile;
    std::string reason;
};

// `paint_self` is the Self of the swatch that paints the fill or stroke.
[[nodiscard]] PaintChannels paint_channels(DocModel& model, const std::string& paint_self, bool want_cmyk);
// False for the intents "WebIntent", "DigitalPublishingIntent" and "MobileIntent".
[[nodiscard]] bool is_print_intent(DocModel& model);

}  // namespace idml::proxy
