// CMYK to RGB through Little CMS, with the device formula as the fallback.
#include "gfx/cmyk_to_rgb.h"

#include <lcms2.h>

namespace gfx {
namespace {

bool convert_with_profile(const std::uint8_t* cmyk, std::size_t count, bool inverted,
                          const std::vector<std::uint8_t>& icc, std::uint8_t* rgba) {
    if (icc.empty()) return false;
    cmsHPROFILE in = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    if (!in) return false;
    bool done = false;
    if (cmsGetColorSpace(in) == cmsSigCmykData) {
        cmsHPROFILE out = cmsCreate_sRGBProfile();
        cmsHTRANSFORM t =
            out ? cmsCreateTransform(in, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, out,
                                     TYPE_RGBA_8, INTENT_PERCEPTUAL, 0)
                : nullptr;
        if (t) {
            // Little CMS leaves the alpha byte alone, so it was set to 255 by the caller. Convert
            // in slices so the pixel count always fits its 32-bit argument.
            constexpr std::size_t kSlice = std::size_t{1} << 20;
            for (std::size_t done_px = 0; done_px < count; done_px += kSlice) {
                std::size_t n = count - done_px < kSlice ? count - done_px : kSlice;
                cmsDoTransform(t, cmyk + done_px * 4, rgba + done_px * 4,
                               static_cast<cmsUInt32Number>(n));
            }
            cmsDeleteTransform(t);
            done = true;
        }
        if (out) cmsCloseProfile(out);
    }
    cmsCloseProfile(in);
    return done;
}

}  // namespace

void cmyk_to_rgba(const std::uint8_t* cmyk, std::size_t count, bool inverted,
                  const std::vector<std::uint8_t>& icc, std::uint8_t* rgba) {
    for (std::size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = 255;
    if (convert_with_profile(cmyk, count, inverted, icc, rgba)) return;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned c = cmyk[i * 4], m = cmyk[i * 4 + 1], y = cmyk[i * 4 + 2], k = cmyk[i * 4 + 3];
        if (inverted) {  // stored as 255 - ink
            rgba[i * 4] = static_cast<std::uint8_t>((c * k + 127) / 255);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        } else {
            rgba[i * 4] = static_cast<std::uint8_t>(((255 - c) * (255 - k) + 127) / 255);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(((255 - m) * (255 - k) + 127) / 255);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(((255 - y) * (255 - k) + 127) / 255);
        }
    }
}

}  // namespace gfx
