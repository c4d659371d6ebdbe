// The default records area text starts from (the neutral baseline, not IDML's defaults) and the
// measuring-hook test.

#include "text/composer/composition_defaults.h"

#include <gtest/gtest.h>

namespace svgscene {
namespace {

TEST(CompositionDefaults, HyphenationAndJustificationTables) {
    const AreaHyphenation h;
    EXPECT_FALSE(h.on);
    EXPECT_EQ(h.words_longer_than, 5);
    EXPECT_EQ(h.after_first, 2);
    EXPECT_EQ(h.before_last, 2);
    EXPECT_TRUE(h.capitalized_words);
    EXPECT_TRUE(h.last_word);
    EXPECT_EQ(h.ladder_limit, 0);  // IDML's own default is 3: kept as an override
    EXPECT_EQ(h.zone, 0);          // IDML's is 36
    EXPECT_TRUE(h.locale.empty());
    EXPECT_FALSE(h.from_dictionary);

    const AreaJustification j;
    const struct {
        double value, expected;
    } spacing[] = {{j.min_word_spacing, 100},     {j.desired_word_spacing, 100},
                   {j.max_word_spacing, 100},     {j.min_letter_spacing, 0},
                   {j.desired_letter_spacing, 0}, {j.max_letter_spacing, 0},
                   {j.min_glyph_scaling, 100},    {j.desired_glyph_scaling, 100},
                   {j.max_glyph_scaling, 100}};
    for (const auto& c : spacing) EXPECT_EQ(c.value, c.expected);
    EXPECT_EQ(j.single_word, "j");
    EXPECT_FALSE(j.balance_ragged_lines);
}

TEST(CompositionDefaults, DefaultLineOnlyScalesByOne) {
    const AreaTspan t;
    EXPECT_EQ(t.glyph_scale, 1);
    for (double v : {t.x, t.y, t.font_size, t.line_font_size, t.line_height,
                     t.word_spacing_extra, t.letter_spacing_extra}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(t.text_start, 0u);
    EXPECT_EQ(t.text_end, 0u);
    EXPECT_TRUE(t.text.empty() && t.text_anchor.empty());
}

TEST(CompositionDefaults, HooksCountOnlyWhenBothAreSet) {
    const auto measure = [](std::size_t, std::size_t, const AreaFont&) { return 1.0; };
    AreaStyleHooks none;
    AreaStyleHooks advance_only;
    advance_only.measure_range = measure;
    AreaStyleHooks size_only;
    size_only.line_height = measure;
    AreaStyleHooks both;
    both.measure_range = measure;
    both.line_height = measure;
    EXPECT_FALSE(none.has_span_hooks());
    EXPECT_FALSE(advance_only.has_span_hooks());
    EXPECT_FALSE(size_only.has_span_hooks());
    EXPECT_TRUE(both.has_span_hooks());
}

}  // namespace
}  // namespace svgscene
