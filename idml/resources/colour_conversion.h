#pragma once
// Colour samples of a document (CMYK, RGB, Lab) converted to screen RGB, the process-wide hook
// through which colour management plugs in, the unmanaged-CMYK switch, and the seven-character
// display colour text ("#rrggbb") with its parser and tint. Used by the swatch, gradient and
// paint readers and by the projection. Pure functions apart from the hook and the switch.

#include <functional>
#include <string>

namespace idml {
namespace proxy {

// One colour to convert. CMYK: C, M, Y, K percentages; RGB: 0..255 in the first three values;
// Lab: L, a, b in the first three. `profile` is the document's CMYK profile for CMYK and Lab
// samples and its RGB profile for RGB samples.
struct ColorSample {
    enum Kind : int { kCmyk = 0, kRgb = 1, kLab = 2 };
    int space = kCmyk;
    double v[4] = {0, 0, 0, 0};
    std::string profile;

    // Red, green and blue on 0..255, not rounded; CMYK in the process-wide mode.
    void to_rgb(double& r, double& g, double& b) const;
    // The same with CMYK converted in the given mode (the plain formula when `unmanaged`), for
    // callers that keyed their work by the mode and must not see the switch flip under them.
    void to_rgb_in_mode(bool unmanaged, double& r, double& g, double& b) const;
};

}  // namespace proxy

// Answers true when it converted the sample, filling red, green and blue on 0..255.
using ColorConversionHook =
    std::function<bool(const proxy::ColorSample&, double&, double&, double&)>;

// The hook is installed once per process before documents are shown and only read afterwards;
// installing an empty callable empties it again.
void install_color_conversion_hook(ColorConversionHook hook);
[[nodiscard]] const ColorConversionHook& color_conversion_hook();
[[nodiscard]] bool has_color_conversion_hook();

// The unmanaged-CMYK switch: 1 while CMYK colours are shown by the plain formula.
[[nodiscard]] int cmyk_unmanaged();
// Sets the switch to the negation of `managed` (the setting "ovra_cmyk_managed").
void set_cmyk_unmanaged(bool managed);

void cmyk_to_rgb_unmanaged(double c, double m, double y, double k, double& r, double& g,
                           double& b);
// CIE Lab (D50 white) to sRGB on 0..255.
void lab_to_rgb(double l, double a, double b_star, double& r, double& g, double& b);

// "#rrggbb": each channel rounded half away from zero and clamped to 0..255; NaN gives 0.
[[nodiscard]] std::string rgb_hex(double r, double g, double b);
// "#rrggbb" or "#rgb" (digits of either case); false for anything else.
[[nodiscard]] bool parse_hex_rgb(const std::string& text, int& r, int& g, int& b);
// The colour printed at `factor` strength over white; unchanged at 1 or above and for a text
// that is not seven characters beginning with "#".
[[nodiscard]] std::string tint_hex_rgb(const std::string& hex, double factor);
[[nodiscard]] double tint_channel(const std::string& hex, int channel, double factor);
// The plain separation of a screen colour into four percentages.
void rgb_to_cmyk_naive(double r, double g, double b, double cmyk[4]);

}  // namespace idml
