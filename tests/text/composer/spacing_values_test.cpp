// Spacing lengths of an area font, the kerning value in px and the direct-shaping lookup.
#include "text/composer/spacing_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/composer/composer_switches.h"

namespace svgscene {
namespace {

TEST(SpacingValues, LengthsInPx) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {{"1.5em", 15},   {"3pt", 4},       {"2", 2},     {"normal", 0},
                 {"", 0},         {"abc", 0},       {" 2pt\t", 8.0 / 3}, {"-0.5em", -5},
                 {"inf", 0},      {"nan", 0},       {"2px", 2},   {"1e1em", 100}};
    AreaFont f;
    f.size = 10;
    for (const Case& c : cases) {
        f.letter_spacing = c.text;
        f.word_spacing = c.text;
        EXPECT_DOUBLE_EQ(letter_spacing_px(f), c.want) << c.text;
        EXPECT_DOUBLE_EQ(word_spacing_px(f), c.want) << c.text;
    }
}

TEST(SpacingValues, KerningValue) {
    AreaFont f;
    f.size = 1000;
    f.kern_value = 0;
    EXPECT_EQ(kerning_px(f), 0);
    f.size = 10;
    f.kern_value = 250;
    EXPECT_DOUBLE_EQ(kerning_px(f), 2.5);
    f.kern_value = std::nan("");
    EXPECT_EQ(kerning_px(f), 0);
}

TEST(SpacingValues, DirectShapingIsTheHeldShapingFunction) {
    AreaShapingMeasure held;
    held.width = [](const std::string& t, const AreaFont&) { return double(t.size()); };
    const AreaMeasureFn without_segments = held;
    EXPECT_EQ(direct_shaping_measure(without_segments), nullptr);
    held.segment = [](const char*, std::size_t, const AreaFont&, bool*) {
        return std::shared_ptr<const AreaShapedText>();
    };
    const AreaMeasureFn with_segments = held;
    const AreaSegmentFn* found = direct_shaping_measure(with_segments);
    if (direct_shaping_enabled()) {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, &with_segments.target<AreaShapingMeasure>()->segment);
    } else {
        EXPECT_EQ(found, nullptr);
    }
    const AreaMeasureFn other = [](const std::string&, const AreaFont&) { return 1.0; };
    EXPECT_EQ(direct_shaping_measure(other), nullptr);
    EXPECT_EQ(direct_shaping_measure(AreaMeasureFn{}), nullptr);
}

TEST(ComposerSwitches, HowValuesRead) {
    EXPECT_FALSE(switch_is_set(nullptr));
    EXPECT_TRUE(switch_is_set(""));
    EXPECT_TRUE(switch_is_set("0"));  // a set-is-on switch is on even for "0"
    EXPECT_TRUE(switch_begins_with("0", '0'));
    EXPECT_TRUE(switch_begins_with("1yes", '1'));
    EXPECT_FALSE(switch_begins_with("yes", '1'));
    EXPECT_FALSE(switch_begins_with("", '0'));
    EXPECT_FALSE(switch_begins_with(nullptr, '0'));
}

}  // namespace
}  // namespace svgscene
