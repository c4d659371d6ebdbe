// Display levels: the records per level, level names and the greeking tests.
#include "svgscene/index/display_performance.h"

#include <gtest/gtest.h>

namespace svgscene {
namespace {

TEST(DisplayPerformance, LevelRecords) {
    struct Case {
        int level;
        int raster, transparency;
        bool aa;
    } cases[] = {{0, 0, 0, false}, {1, 1, 2, true}, {2, 2, 3, true}, {5, 1, 2, true}, {-1, 1, 2, true}};
    for (const Case& c : cases) {
        const DisplaySettings s = display_settings_for(c.level);
        EXPECT_EQ(s.raster, c.raster) << c.level;
        EXPECT_EQ(s.vector, c.raster) << c.level;
        EXPECT_EQ(s.transparency, c.transparency) << c.level;
        EXPECT_EQ(s.anti_aliasing, c.aa) << c.level;
        EXPECT_EQ(s.greek_below, 7.0);
    }
}

TEST(DisplayPerformance, LevelNamesAreExact) {
    struct Case {
        const char* name;
        bool ok;
        int level;
    } cases[] = {{"Optimized", true, 0}, {"Typical", true, 1}, {"HighQuality", true, 2},
                 {"Default", false, 9}, {"optimized", false, 9}, {"Typical ", false, 9},
                 {"", false, 9}};
    for (const Case& c : cases) {
        int level = 9;
        EXPECT_EQ(parse_display_level(c.name, level), c.ok) << c.name;
        EXPECT_EQ(level, c.level) << c.name;
    }
}

TEST(DisplayPerformance, Greeking) {
    DisplaySettings s = display_settings_for(1);
    EXPECT_DOUBLE_EQ(s.greek_scale(14), 2.0);
    EXPECT_FALSE(s.is_greeked(7, 1));  // exactly at the threshold: strict comparison
    EXPECT_TRUE(s.is_greeked(7, 1.01));
    EXPECT_TRUE(s.is_greeked(12, 2));  // 12 pt at half size is 6 on screen
    EXPECT_FALSE(s.is_greeked(-3, 2));
    s.greek_below = 0;
    EXPECT_EQ(s.greek_scale(14), 0);
    EXPECT_FALSE(s.is_greeked(1, 100));
}

}  // namespace
}  // namespace svgscene
