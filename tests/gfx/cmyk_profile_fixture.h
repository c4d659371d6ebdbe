#pragma once
// A CMYK ICC profile made with Little CMS that maps every ink to sRGB green, so a test can tell
// a conversion through the embedded profile from the device formula.

#include <lcms2.h>

#include <cstdint>
#include <vector>

namespace gfx::test {

// The profile's bytes; closes the profile.
inline std::vector<std::uint8_t> profile_bytes(cmsHPROFILE p) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

inline int constant_green(const cmsUInt16Number[], cmsUInt16Number out[], void*) {
    const cmsCIELab lab{87.73, -86.18, 83.18};  // sRGB green
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

inline std::vector<std::uint8_t> green_cmyk_profile() {
    cmsHPROFILE p = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(p, 2.1);  // a bare colour table is a valid version 2 lookup table
    cmsSetDeviceClass(p, cmsSigOutputClass);
    cmsSetColorSpace(p, cmsSigCmykData);
    cmsSetPCS(p, cmsSigLabData);
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, constant_green, nullptr, 0);
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, clut);
    cmsWriteTag(p, cmsSigAToB0Tag, lut);
    cmsWriteTag(p, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(lut);
    return profile_bytes(p);
}

}  // namespace gfx::test
