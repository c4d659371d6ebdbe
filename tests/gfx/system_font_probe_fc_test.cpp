// The fontconfig probe answers "is this face installed" from the font list; checked against the
// DejaVu fonts the build machine installs (skipped when they are absent).

#include <gtest/gtest.h>

#include "gfx/system_font_probe.h"

namespace {

TEST(SystemFontProbe, FindsFacesByFamilyAndStyle) {
    idml::SystemFontProbe* probe = idml::system_font_probe();
    ASSERT_NE(probe, nullptr);
    const idml::FaceMatch first = probe->find_face("DejaVu Sans", "");
    if (!first.found) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(first.family, "DejaVu Sans");
    EXPECT_EQ(first.face, "Book");  // the most regular face comes first
    EXPECT_EQ(first.postscript_name, "DejaVuSans");
    EXPECT_EQ(first.font_type, "TrueType");

    for (const char* style : {"Bold", "bold", "B OLD"}) {
        const idml::FaceMatch bold = probe->find_face("DejaVu Sans", style);
        EXPECT_TRUE(bold.found) << style;
        EXPECT_EQ(bold.postscript_name, "DejaVuSans-Bold") << style;
    }
    EXPECT_FALSE(probe->find_face("DejaVu Sans", "Heavy Outline").found);
    EXPECT_FALSE(probe->find_face("No Such Family 7f3a", "").found);
    EXPECT_FALSE(probe->find_face("", "Bold").found);
    EXPECT_FALSE(probe->system_fallback_face("", "").found);
}

}  // namespace
