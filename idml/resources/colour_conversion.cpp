// Colour sample conversion, the colour-management hook and the display colour text.
#include "idml/resources/colour_conversion.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/percent_decode.h"
#include "idml/resources/colour_profiles.h"

namespace idml {
namespace {

ColorConversionHook& hook_slot() {
    static ColorConversionHook hook;
    return hook;
}

std::atomic<int>& unmanaged_flag() {
    static std::atomic<int> flag{0};
    return flag;
}

int hex_digit(char c) { return qv::hex_digit_value(c); }

}  // namespace

void proxy::ColorSample::to_rgb(double& r, double& g, double& b) const {
    to_rgb_in_mode(cmyk_unmanaged() != 0, r, g, b);
}

void proxy::ColorSample::to_rgb_in_mode(bool unmanaged, double& r, double& g, double& b) const {
    switch (space) {
        case kRgb:
            r = v[0];
            g = v[1];
            b = v[2];
            return;
        case kLab:
            if (has_color_conversion_hook() && color_conversion_hook()(*this, r, g, b)) return;
            lab_to_rgb(v[0], v[1], v[2], r, g, b);
            return;
        default:
            break;
    }
    if (unmanaged) {
        cmyk_to_rgb_unmanaged(v[0], v[1], v[2], v[3], r, g, b);
        return;
    }
    bool builtin = false;
    (void)cmyk_profile_lookup(profile, &builtin);
    // A profile the built-in tables know is shown through them, so that a document looks the
    // same with or without colour management installed.
    if (!builtin && !profile.empty() && has_color_conversion_hook() &&
        color_conversion_hook()(*this, r, g, b))
        return;
    cmyk_to_rgb(v[0], v[1], v[2], v[3], profile, r, g, b);
}

void install_color_conversion_hook(ColorConversionHook hook) { hook_slot() = std::move(hook); }
const ColorConversionHook& color_conversion_hook() { return hook_slot(); }
bool has_color_conversion_hook() { return static_cast<bool>(hook_slot()); }

int cmyk_unmanaged() { return unmanaged_flag().load(std::memory_order_relaxed); }
void set_cmyk_unmanaged(bool managed) {
    unmanaged_flag().store(managed ? 0 : 1, std::memory_order_relaxed);
}

void cmyk_to_rgb_unmanaged(double c, double m, double y, double k, double& r, double& g,
                           double& b) {
    auto unit = [](double v) { return std::clamp(v / 100, 0.0, 1.0); };
    const double keep = 1 - unit(k);
    r = (1 - unit(c)) * 255 * keep;
    g = (1 - unit(m)) * 255 * keep;
    b = (1 - unit(y)) * 255 * keep;
}

void lab_to_rgb(double l, double a, double b_star, double& r, double& g, double& b) {
    const double fy = (l + 16) / 116;
    const double fx = a / 500 + fy;
    const double fz = fy - b_star / 200;
    auto inverse = [](double t) {
        const double cube = t * t * t;
        return cube > 0.008856451679035631 ? cube : (t - 0.13793103448275862) / 7.787037037037035;
    };
    const double x = inverse(fx) * 0.96422, yy = inverse(fy), z = inverse(fz) * 0.82521;
    const double lin[3] = {3.1338561 * x - 1.6168667 * yy - 0.4906146 * z,
                           -0.9787684 * x + 1.9161415 * yy + 0.033454 * z,
                           0.0719453 * x - 0.2289914 * yy + 1.4052427 * z};
    double out[3];
    for (int i = 0; i < 3; ++i) {
        double v = lin[i] < 0 ? 0 : std::min(lin[i], 1.0);
        v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
        out[i] = v * 255;
    }
    r = out[0];
    g = out[1];
    b = out[2];
}

std::string rgb_hex(double r, double g, double b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#______";
    const double channels[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        const double v = channels[i];
        // std::round rounds halves away from zero; clamping first keeps the cast defined.
        const int n = std::isnan(v) ? 0 : static_cast<int>(std::round(std::clamp(v, 0.0, 255.0)));
        text[1 + 2 * i] = kDigits[n >> 4];
        text[2 + 2 * i] = kDigits[n & 15];
    }
    return text;
}

bool parse_hex_rgb(const std::string& text, int& r, int& g, int& b) {
    if (text.empty() || text[0] != '#') return false;
    const std::size_t digits = text.size() - 1;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (hex_digit(text[i]) < 0) return false;
    if (digits == 6) {
        r = hex_digit(text[1]) * 16 + hex_digit(text[2]);
        g = hex_digit(text[3]) * 16 + hex_digit(text[4]);
        b = hex_digit(text[5]) * 16 + hex_digit(text[6]);
        return true;
    }
    if (digits == 3) {
        r = 17 * hex_digit(text[1]);
        g = 17 * hex_digit(text[2]);
        b = 17 * hex_digit(text[3]);
        return true;
    }
    return false;
}

double tint_channel(const std::string& hex, int channel, double factor) {
    const int hi = hex_digit(hex[static_cast<std::size_t>(2 * channel + 1)]);
    const int lo = hex_digit(hex[static_cast<std::size_t>(2 * channel + 2)]);
    // A character that is no hexadecimal digit ends the number there, as a base-16 read does.
    const int value = hi < 0 ? 0 : (lo < 0 ? hi : hi * 16 + lo);
    return 255 + (value - 255) * factor;
}

std::string tint_hex_rgb(const std::string& hex, double factor) {
    if (!(factor < 1) || hex.size() != 7 || hex[0] != '#') return hex;
    return rgb_hex(tint_channel(hex, 0, factor), tint_channel(hex, 1, factor),
                   tint_channel(hex, 2, factor));
}

void rgb_to_cmyk_naive(double r, double g, double b, double cmyk[4]) {
    const double ch[3] = {std::clamp(r / 255, 0.0, 1.0), std::clamp(g / 255, 0.0, 1.0),
                          std::clamp(b / 255, 0.0, 1.0)};
    const double m = std::max({ch[0], ch[1], ch[2]});
    if (m <= 1e-9) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = 100;
        return;
    }
    cmyk[3] = (1 - m) * 100;
    for (int i = 0; i < 3; ++i) cmyk[i] = (m - ch[i]) * 100 / m;
}

}  // namespace idml
