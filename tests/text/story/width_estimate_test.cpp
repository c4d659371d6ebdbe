// The font-free width estimate: half an em per character, 0.26 em per space, with spacing.
#include "text/story/width_estimate.h"

#include <gtest/gtest.h>

namespace idml::proxy {
namespace {

TEST(WidthEstimate, Counts) {
    const svgscene::AreaMeasureFn m = estimate_area_measure();
    svgscene::AreaFont f;
    f.size = 10;
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"", 0},
        {"abc", 15},
        {" ", 2.6},
        {"\t", 2.6},              // tabs count as spaces
        {"\n", 5},                // line feeds as glyphs
        {"\xC3\xA9", 5},          // two bytes, one glyph
        {"\xE6\x97\xA5", 5},      // three bytes, one glyph
        {"a b", 12.6},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(m(c.text, f), c.want) << c.text;
}

TEST(WidthEstimate, SizeScaleSpacingAndKerning) {
    const svgscene::AreaMeasureFn m = estimate_area_measure();
    svgscene::AreaFont f;
    f.size = 0;  // the glyph part takes 12
    f.horizontal_scale = 0;  // and a scale of 1
    EXPECT_DOUBLE_EQ(m("ab", f), 12);
    f.size = 10;
    f.horizontal_scale = 0.5;
    f.letter_spacing = "0.1em";  // 1 per glyph and space
    f.word_spacing = "3pt";      // 4 per space
    EXPECT_DOUBLE_EQ(m("a b", f), (1 + 0.26) * 10 * 0.5 + 1 * 3 + 4);
    f.letter_spacing.clear();
    f.word_spacing.clear();
    f.horizontal_scale = 1;
    f.kern_value = 100;  // a tenth of the raw size, once
    EXPECT_DOUBLE_EQ(m("", f), 1);
    EXPECT_DOUBLE_EQ(m("ab", f), 11);
    f.size = 0;
    EXPECT_DOUBLE_EQ(m("ab", f), 12) << "the kerning term uses the raw size";
}

}  // namespace
}  // namespace idml::proxy
