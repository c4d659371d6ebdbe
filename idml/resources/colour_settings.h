#pragma once
// The colour-management settings of a document (profiles, rendering intents and policies) as
// the designmap's Document element holds them; read on demand by the swatch and image code.

#include <string>

namespace idml {

class DocModel;

// Each field is the attribute's text; absent attributes give empty strings.
struct ColorSettings {
    std::string cmyk_profile;           // CMYKProfile
    std::string rgb_profile;            // RGBProfile
    std::string solid_color_intent;     // SolidColorIntent
    std::string after_blending_intent;  // AfterBlendingIntent
    std::string default_image_intent;   // DefaultImageIntent
    std::string rgb_policy;             // RGBPolicy
    std::string cmyk_policy;            // CMYKPolicy
};

// Empty settings when the package has no usable designmap or it holds no element.
[[nodiscard]] ColorSettings read_color_settings(DocModel& model);

}  // namespace idml
