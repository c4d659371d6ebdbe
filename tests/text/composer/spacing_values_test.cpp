// Spacing lengths of an area font, the kerning value in px and the direct-shaping lookup.
#include "text/composer/spacing_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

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

TEST(SpacingValues, LineSpacingAttributes) {
    AreaFont f;
    f.size = 10;
    AreaTspan line;
    line.word_spacing_extra = 0.0000000001;
    EXPECT_EQ(format_word_spacing(line, f), "") << "nothing worth writing";
    line.word_spacing_extra = 0.5;
    EXPECT_EQ(format_word_spacing(line, f), "0.5") << "over a word spacing of normal";
    f.word_spacing = "0.1em";
    line.word_spacing_extra = 0.12345;
    EXPECT_EQ(format_word_spacing(line, f), "1.123");
    line.letter_spacing_extra = -0.25;
    f.letter_spacing = "3pt";
    EXPECT_EQ(format_letter_spacing(line, f), "3.75");
    line.letter_spacing_extra = 0;
    EXPECT_EQ(format_letter_spacing(line, f), "");
    EXPECT_EQ(format_hscale(line, 100), "") << "glyph scale 1";
    line.glyph_scale = 0.97;
    EXPECT_EQ(format_hscale(line, 90), "87.3");
    EXPECT_EQ(format_hscale(line, 0), "97") << "a font scale that is not positive is 100";
    EXPECT_EQ(format_hscale(line, -5), "97");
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

// Run once more by ctest with the switches set (tests/text/composer_switches.cmake).
TEST(ComposerSwitches, ReadFromTheEnvironment) {
    const auto begins = [](const char* name, char c) { return switch_begins_with(std::getenv(name), c); };
    EXPECT_EQ(direct_shaping_enabled(), !begins("OVRA_DIRECT_SHAPING", '0'));
    EXPECT_EQ(fit_pieces_enabled(), !begins("OVRA_FIT_PIECES", '0'));
    EXPECT_EQ(compose_piecewise_enabled(), !begins("OVRA_COMPOSE_PIECEWISE", '0'));
    EXPECT_EQ(fit_verify_enabled(), std::getenv("OVRA_FIT_VERIFY") != nullptr);
    EXPECT_EQ(compose_verify_enabled(), std::getenv("OVRA_COMPOSE_VERIFY") != nullptr);
    EXPECT_EQ(prepared_verify_enabled(), std::getenv("OVRA_PREPARED_VERIFY") != nullptr);
    EXPECT_EQ(para_memo_verify_enabled(), begins("OVRA_PARA_MEMO_VERIFY", '1'));
    EXPECT_EQ(compose_profile_enabled(), begins("OVRA_COMPOSE_PROFILE", '1'));
    EXPECT_EQ(shape_verify_enabled(), std::getenv("OVRA_SHAPE_VERIFY") != nullptr);
}

}  // namespace
}  // namespace svgscene
