// CMYK conversion goes through the image's own CMYK profile when it has one: a profile made
// here maps every ink to the same green, which the device formula could never give.
#include "gfx/cmyk_to_rgb.h"

#include <lcms2.h>

#include <gtest/gtest.h>

#include "tests/gfx/cmyk_profile_fixture.h"

namespace gfx {
namespace {

TEST(CmykToRgb, EmbeddedProfileDecidesElseTheDeviceFormula) {
    const std::uint8_t cyan[4] = {255, 0, 0, 0};
    std::uint8_t rgba[4] = {};
    cmyk_to_rgba(cyan, 1, false, test::green_cmyk_profile(), rgba);
    EXPECT_LT(rgba[0], 60);
    EXPECT_GT(rgba[1], 200);
    EXPECT_LT(rgba[2], 60);
    EXPECT_EQ(rgba[3], 255);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> profile;
    } fallbacks[] = {
        {"no profile", {}},
        {"damaged profile", {1, 2, 3, 4}},
        {"an RGB profile", test::profile_bytes(cmsCreate_sRGBProfile())},
    };
    for (const Case& c : fallbacks) {
        SCOPED_TRACE(c.name);
        cmyk_to_rgba(cyan, 1, false, c.profile, rgba);
        EXPECT_EQ((std::vector<std::uint8_t>(rgba, rgba + 4)),
                  (std::vector<std::uint8_t>{0, 255, 255, 255}));
    }
}

}  // namespace
}  // namespace gfx
