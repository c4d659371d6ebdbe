// Font property readers, area font requests, area widths with case and small caps, entity
// decoding, trimmed lower case and the composer's spacing and decoding helpers.
#include "text/shaping/text_properties.h"

#include <gtest/gtest.h>

#include "gfx/typeface.h"
#include "tests/gfx/font_test_config.h"
#include "text/composer/area_text_scan.h"
#include "text/composer/break_providers.h"
#include "text/composer/character_classes.h"
#include "text/composer/spacing_values.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

using gfx::tag4;

TEST(TextProperties, FeatureSettings) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::uint32_t, std::int32_t>> want;
    } cases[] = {
        {"'liga' 0, 'kern' off, 'smcp'",
         {{tag4('l', 'i', 'g', 'a'), 0}, {tag4('k', 'e', 'r', 'n'), 0}, {tag4('s', 'm', 'c', 'p'), 1}}},
        {"'liga' -1", {}},
        {"'lig' 1", {}},
        {"'liga' 2, 'liga' 3", {{tag4('l', 'i', 'g', 'a'), 3}}},
        {"liga 1.5", {{tag4('l', 'i', 'g', 'a'), 1}}},
        {"\"ss01\" ON, 'KERN' x", {{tag4('s', 's', '0', '1'), 1}}},
        {"NORMAL", {}},
        {"in herit", {}},
        {"", {}},
        {"'liga", {{tag4('l', 'i', 'g', 'a'), 1}}},  // an unclosed quote runs to the end
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::uint32_t, std::int32_t>> got;
        for (const FeatureSetting& f : parse_font_feature_settings(c.text)) got.emplace_back(f.tag, f.value);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(TextProperties, VariationSettings) {
    auto v = parse_font_variation_settings("'wght' 650, 'wdth' 87.5");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].tag, tag4('w', 'g', 'h', 't'));
    EXPECT_FLOAT_EQ(v[0].value, 650);
    EXPECT_FLOAT_EQ(v[1].value, 87.5f);
    EXPECT_TRUE(parse_font_variation_settings("'wg\tt' 1").empty());
    EXPECT_TRUE(parse_font_variation_settings("'wght'").empty());
    EXPECT_TRUE(parse_font_variation_settings("'wght' abc").empty());
    EXPECT_TRUE(parse_font_variation_settings("None").empty());
    v = parse_font_variation_settings("'wght' 100, 'wght' 200");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].value, 200);
}

TEST(TextProperties, FontStretch) {
    struct Case {
        const char* text;
        bool ok;
        int width_class;
        double percent;
    } cases[] = {{"condensed", true, 3, 75},      {"Semi-Expanded", true, 6, 112.5},
                 {"56.25%", true, 1, 56.25},      {"130%", true, 7, 130},
                 {" ultra-expanded ", true, 9, 200}, {"0%", false, 0, 0},
                 {"wide", false, 0, 0},           {"", false, 0, 0},
                 {"%", false, 0, 0}};
    for (const Case& c : cases) {
        int wc = -1;
        double p = -1;
        EXPECT_EQ(parse_font_stretch(c.text, wc, p), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(wc, c.width_class) << c.text;
            EXPECT_DOUBLE_EQ(p, c.percent) << c.text;
        } else {
            EXPECT_EQ(wc, -1) << "outputs untouched on false";
        }
    }
}

TEST(TextProperties, TextFontFromArea) {
    AreaFont a;
    TextFont f = text_font_from_area(a);
    EXPECT_EQ(f.family, "sans-serif");
    EXPECT_EQ(f.size, 16);
    EXPECT_EQ(f.weight, 400);
    for (auto [text, weight] : std::vector<std::pair<const char*, int>>{
             {"600", 600}, {"lighter", 400}, {"bolder", 700}, {"bold", 700}, {"300", 300}, {"normal", 400}}) {
        a.weight = text;
        EXPECT_EQ(text_font_from_area(a).weight, weight) << text;
    }
    a = {};
    a.family.clear();
    a.size = 20;
    a.style = "oblique";
    a.letter_spacing = "0.1em";
    a.word_spacing = " 3pt ";
    a.stretch = "condensed";
    a.variation_settings = "'wght' 500";
    a.feature_settings = "'smcp'";
    a.kern_value = 50;
    a.horizontal_scale = 0.9;
    a.kerning = false;
    f = text_font_from_area(a);
    EXPECT_EQ(f.family, "Sans");
    EXPECT_EQ(f.style, 2);
    EXPECT_DOUBLE_EQ(f.letter_spacing, 2);
    EXPECT_DOUBLE_EQ(f.word_spacing, 4);
    EXPECT_EQ(f.width_class, 3);
    EXPECT_EQ(f.variations.size(), 1u);
    ASSERT_EQ(f.features.size(), 1u);
    EXPECT_EQ(f.features[0].second, 1u);
    EXPECT_DOUBLE_EQ(f.leading_offset, 1);
    EXPECT_DOUBLE_EQ(f.horizontal_scale, 0.9);
    EXPECT_FALSE(f.kerning);
    EXPECT_DOUBLE_EQ(f.vertical_scale, 1);
    a.stretch = "wide";
    EXPECT_EQ(text_font_from_area(a).width_class, 5) << "an unknown stretch keeps the default";
}

TEST(TextProperties, SpacingLengths) {
    AreaFont a;
    a.size = 10;
    for (auto [text, want] : std::vector<std::pair<const char*, double>>{
             {"", 0}, {"normal", 0}, {"2", 2}, {"0.5em", 5}, {"3pt", 4}, {"x", 0}, {"\t1.5 ", 1.5},
             {"inf", 0}}) {
        a.letter_spacing = text;
        a.word_spacing = text;
        EXPECT_DOUBLE_EQ(letter_spacing_px(a), want) << text;
        EXPECT_DOUBLE_EQ(word_spacing_px(a), want) << text;
    }
}

TEST(TextProperties, AreaMeasureWithSmallCapsGivesOnlyTheFirstPieceTheLeadingOffset) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    AreaFont a;
    a.family = "DejaVu Sans";
    a.size = 10;
    a.kern_value = 100;  // a leading offset of 1
    a.small_caps = true;
    TextFont big = text_font_from_area(a);
    TextFont small = big;
    small.size = 7;
    small.leading_offset = 0;
    const double want = engine.text_width("H", big) + engine.text_width("ELLO", small);
    EXPECT_NEAR(area_measure_text(&engine, "Hello", a), want, 1e-9);
    a.small_caps = false;
    a.case_transform = 1;
    EXPECT_NEAR(area_measure_text(&engine, "straße", a), engine.text_width("STRAßE", big), 1e-9);
    EXPECT_EQ(area_measure_text(nullptr, "x", a), 0);
    EXPECT_EQ(area_measure_text(&engine, "", a), 0);
}

TEST(TextProperties, DecodeXmlEntities) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a &amp; b &lt;c&gt;", "a & b <c>"},
        {"&#x41;&#66;", "AB"},
        {"&#x;", "&#x;"},
        {"&foo;", "&foo;"},
        {"&#233;", "\xc3\xa9"},
        {"a & b", "a & b"},
        {"&quot;&apos;", "\"'"},
        // Refused as the attribute decoder refuses them: zero, surrogates, past U+10FFFF, and
        // digits that would overflow.
        {"&#0;", "&#0;"},
        {"&#xD800;", "&#xD800;"},
        {"&#x110000;", "&#x110000;"},
        {"&#4294967361;", "&#4294967361;"},
        {"&#x1F600;", "\xf0\x9f\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_xml_entities(c.in), c.out) << c.in;
}

TEST(TextProperties, TrimLowerAndUtf8Decoding) {
    EXPECT_EQ(trim_lower("  Ribbon\r\n"), "ribbon");
    EXPECT_EQ(trim_lower(" \t "), "");
    EXPECT_EQ(trim_lower("ÄB"), "\xc3\x84" "b");
    const std::string s = "a\xc3\xa9\xe3\x80\x81\xff\xe3\x80";
    std::size_t at = 0;
    EXPECT_EQ(decode_utf8(s, at), 'a');
    EXPECT_EQ(decode_utf8(s, at), 0xE9u);
    EXPECT_EQ(decode_utf8(s, at), 0x3001u);
    EXPECT_EQ(decode_utf8(s, at), 0xFFu);
    EXPECT_EQ(at, 7u);
    EXPECT_EQ(decode_utf8(s, at), 0xE3u) << "a cut sequence gives its lead byte";
    EXPECT_EQ(at, 8u);
    at = 10;
    EXPECT_EQ(decode_utf8(s, at), 0u);
    EXPECT_EQ(at, 10u);
    EXPECT_TRUE(is_wide(0x3001));
    EXPECT_TRUE(is_wide(0x20000));
    EXPECT_FALSE(is_wide('A'));
    EXPECT_FALSE(is_wide(0xFF61));
}

TEST(TextProperties, InstalledComposerFunctions) {
    set_area_hyphenator([](const std::string& w, const std::string&) {
        return std::vector<std::size_t>{w.size() / 2};
    });
    ASSERT_TRUE(hyphenation_provider().get());
    EXPECT_EQ((*hyphenation_provider().get())("abcd", "en")[0], 2u);
    set_area_hyphenator({});
    EXPECT_FALSE(hyphenation_provider().get());
    set_area_word_breaker(
        [](const std::string&, const std::string&) { return std::vector<std::size_t>{1}; });
    EXPECT_EQ((*word_break_provider().get())("ab", "en").size(), 1u);
    set_area_word_breaker({});
}

}  // namespace
}  // namespace svgscene
