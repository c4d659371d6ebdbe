// The "data-ovra-para" text: golden JSON of the writer, the reader's odd but accepted forms, the
// malformed texts that lose every override, hostile numbers, and random round trips.
#include "text/composer/para_override_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "foundation/base64.h"
#include "text/composer/area_text_codecs.h"

namespace {

using svgscene::AreaParaOverride;
using svgscene::AreaTabStop;

std::string json_of(const std::vector<AreaParaOverride>& overrides) {
    return qvwin::base64_decode(svgscene::encode_para_overrides(overrides));
}

std::vector<AreaParaOverride> read_json(const std::string& json) {
    return svgscene::decode_para_overrides(svgscene::base64_encode(json));
}

TEST(ParaOverrideText, WritesPresentMembersInKeyOrder) {
    AreaParaOverride a;
    a.cjk_grid_tracking = false;
    a.tab_stops = std::vector<AreaTabStop>{{36, 2, ".", ""}, {72.5, 3, ",", "."}};
    a.auto_leading = true;
    a.leading = 14;
    a.hyphenate = true;
    a.hyphen_min_word = -7;
    a.indent_left = 12.5;
    a.align = "j\"\\\t";
    a.keep_with_next = 0;
    AreaParaOverride b;
    b.leading = 0.0000004;
    b.auto_leading = false;
    AreaParaOverride only_uncarried;
    only_uncarried.list_marker = svgscene::AreaListMarker{};
    only_uncarried.tab_stops = std::vector<AreaTabStop>{};
    EXPECT_EQ(json_of({a, {}, b, only_uncarried, {}, {}, {}}),
              "[{\"align\":\"j\\\"\\\\\\t\",\"il\":12.5,\"hy\":1,\"lead\":\"auto\",\"hyw\":-7,"
              "\"kwn\":0,\"tb\":\"36|Right|.|;72.5|Character|,|.\",\"cgt\":0},"
              "null,{\"lead\":0},{}]");
    EXPECT_EQ(svgscene::encode_para_overrides({{}, {}, {}}), "");
    EXPECT_EQ(svgscene::encode_para_overrides({}), "");
}

TEST(ParaOverrideText, NonFiniteNumbersAreWrittenAsZero) {
    // An "inf" text would make the reader refuse the whole attribute, losing every paragraph.
    AreaParaOverride o;
    o.indent_left = std::numeric_limits<double>::infinity();
    o.space_after = -std::numeric_limits<double>::infinity();
    o.hyphen_zone = std::numeric_limits<double>::quiet_NaN();
    o.align = "c";
    EXPECT_EQ(json_of({o}), "[{\"align\":\"c\",\"il\":0,\"sa\":0,\"hyz\":0}]");
    const auto back = svgscene::decode_para_overrides(svgscene::encode_para_overrides({o}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].indent_left, 0.0);
    EXPECT_EQ(back[0].align, "c");
}

TEST(ParaOverrideText, ReadsTheOddButAcceptedForms) {
    struct Case {
        const char* json;
        std::vector<AreaParaOverride> expected;
    };
    auto with = [](auto member, auto value) {
        AreaParaOverride o;
        o.*member = value;
        return o;
    };
    AreaParaOverride auto_lead;
    auto_lead.auto_leading = true;
    AreaParaOverride tab_kept = with(&AreaParaOverride::indent_left, 1.0);
    tab_kept.tab_stops = std::vector<AreaTabStop>{{36, 2, ".", ""}, {72, 0, ".", ""}};
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {"[]", {}},
        {" [ null , null ] ", {}},
        {"[{}]", {}},
        {"[{\"align\":\"\\u0063\"}]", {with(&AreaParaOverride::align, std::string("u0063"))}},
        {"[{\"align\":\"a\\/\\q\\n\"}]", {with(&AreaParaOverride::align, std::string("a/q\n"))}},
        {"[{\"il\":1}] trailing [ garbage", {with(&AreaParaOverride::indent_left, 1.0)}},
        {"[null,{\"il\":\"abc\"}]", {{}, with(&AreaParaOverride::indent_left, 0.0)}},
        {"[{\"hy\":true}]", {with(&AreaParaOverride::hyphenate, true)}},
        {"[{\"hy\":\"1\"}]", {with(&AreaParaOverride::hyphenate, true)}},
        {"[{\"hy\":0}]", {with(&AreaParaOverride::hyphenate, false)}},
        {"[{\"hy\":false}]", {with(&AreaParaOverride::hyphenate, false)}},
        {"[{\"hy\":\"nan\"}]", {with(&AreaParaOverride::hyphenate, true)}},
        {"[{\"hy\":null},{\"hy\":\"\"}]", {}},
        {"[{\"hy\":1,\"hy\":null}]", {}},
        {"[{\"hyw\":5.9}]", {with(&AreaParaOverride::hyphen_min_word, 5)}},
        {"[{\"hyw\":-5.9}]", {with(&AreaParaOverride::hyphen_min_word, -5)}},
        {"[{\"hyw\":1e20}]", {with(&AreaParaOverride::hyphen_min_word, max)}},
        {"[{\"hyw\":-1e20}]", {with(&AreaParaOverride::hyphen_min_word, min)}},
        {"[{\"hyw\":99999999999999999999}]", {with(&AreaParaOverride::hyphen_min_word, max)}},
        {"[{\"hyw\":\"nan\"}]", {}},
        {"[{\"kf\":\"inf\"}]", {with(&AreaParaOverride::keep_first, max)}},
        {"[{\"lead\":\"auto\"}]", {auto_lead}},
        {"[{\"lead\":12}]", {with(&AreaParaOverride::leading, 12.0)}},
        {"[{\"lead\":\"12\"}]", {with(&AreaParaOverride::leading, 12.0)}},
        {"[{\"bb\":2}]", {with(&AreaParaOverride::break_before, true)}},
        {"[{\"zz\":\"x\",\"il\":1,\"il\":2,\"q\":-.e+}]", {with(&AreaParaOverride::indent_left, 2.0)}},
        {"[{\"il\":1,\"tb\":\"72|Left;36|Right\",\"tb\":\"72|Decimal\"}]", {tab_kept}},
        {"[{\"il\":1,\"tb\":\"72\"}]", {with(&AreaParaOverride::indent_left, 1.0)}},
        {"\t[\r\n{ \"il\" : 1 } ]", {with(&AreaParaOverride::indent_left, 1.0)}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_json(c.json), c.expected) << c.json;
}

TEST(ParaOverrideText, Base64LayoutDoesNotMatter) {
    AreaParaOverride o;
    o.indent_left = 1;
    const std::string text = svgscene::encode_para_overrides({o, {}, o});
    std::string broken;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=') continue;  // padding removed
        broken += text[i];
        if (i % 5 == 4) broken += "\r\n ";
    }
    EXPECT_EQ(svgscene::decode_para_overrides(broken), (std::vector<AreaParaOverride>{o, {}, o}));
}

TEST(ParaOverrideText, MalformedTextsLoseEveryOverride) {
    const char* const bad_json[] = {
        "",      "[",          "[null",        "[null,]",       "[1]",         "[\"x\"]",
        "{}",    "[{\"il\":1", "[{\"il\":1,}]", "[{il:1}]",      "[{\"il\" 1}]", "[{\"il\":}]",
        "[{\"il\":abc}]",      "[{\"il\":[1]}]", "[{\"il\":{}}]", "[{\"il\":\"1}]",
        "[{\"il\":1},{\"align\":\"c\\\"}]", "[{\"il\":1} {\"il\":2}]", "[nul]", "[{\"il\":1}"};
    for (const char* json : bad_json) {
        EXPECT_TRUE(read_json(std::string("[{\"il\":1},") + (json[0] == '[' ? json + 1 : json)).empty())
            << json;
        EXPECT_TRUE(read_json(json).empty()) << json;
    }
    const std::string good = svgscene::base64_encode("[{\"il\":1}]");
    EXPECT_EQ(svgscene::decode_para_overrides(good).size(), 1u);
    for (const std::string& bad : {good + "!", "-" + good, good.substr(0, 4) + "\xC3\xA9" + good.substr(4)})
        EXPECT_TRUE(svgscene::decode_para_overrides(bad).empty()) << bad;
}

// Random overrides with values the text keeps exactly (numbers on a 1/64 grid, any 32-bit
// integer, texts with every escaped character) round-trip; the members the text does not carry
// and the leading member behind automatic leading come back absent.
TEST(ParaOverrideText, RandomOverridesRoundTrip) {
    using O = AreaParaOverride;
    const std::vector<std::optional<std::string> O::*> texts = {
        &O::align, &O::hyphen_language, &O::single_word_justification, &O::paragraph_justification};
    const std::vector<std::optional<double> O::*> numbers = {
        &O::indent_left, &O::indent_right, &O::indent_first, &O::space_before, &O::space_after,
        &O::hyphen_zone, &O::word_spacing_min, &O::word_spacing_desired, &O::word_spacing_max,
        &O::letter_spacing_min, &O::letter_spacing_desired, &O::letter_spacing_max,
        &O::glyph_scaling_min, &O::glyph_scaling_desired, &O::glyph_scaling_max, &O::indent_last,
        &O::kashida_width};
    const std::vector<std::optional<std::int32_t> O::*> integers = {
        &O::hyphen_min_word, &O::hyphen_after_first, &O::hyphen_before_last, &O::hyphen_ladder,
        &O::drop_cap_characters, &O::drop_cap_lines, &O::drop_cap_detail, &O::keep_first,
        &O::keep_last, &O::keep_with_next, &O::page_parity, &O::break_kind,
        &O::second_break_before, &O::grid_alignment, &O::grid_gyoudori, &O::kinsoku_type,
        &O::kinsoku_hang};
    const std::vector<std::optional<bool> O::*> booleans = {
        &O::hyphenate, &O::break_before, &O::hyphen_capitalized, &O::hyphen_last_word,
        &O::hyphen_resolved, &O::balance_ragged, &O::paragraph_composer, &O::keep_together,
        &O::keep_all_together, &O::keep_with_previous, &O::right_to_left,
        &O::grid_align_first_only, &O::kinsoku_bunri, &O::kinsoku_rensuuji, &O::kinsoku_space,
        &O::paragraph_gyoudori, &O::cjk_grid_tracking};

    std::mt19937 rng(31);
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    auto text = [&](bool allow_empty) {
        static const std::string alphabet = "ab\"\\\t\n\r\x01/{}[],:;| \xC3\xA9u";
        std::string s;
        const int n = static_cast<int>(rng() % 6) + (allow_empty ? 0 : 1);
        for (int i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    auto tab_field = [&] {
        std::string s = text(true);
        std::erase_if(s, [](char c) { return c == '|' || c == ';'; });
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<O> list(rng() % 5);
        std::vector<O> expected;
        for (O& o : list) {
            O e;
            for (auto m : texts)
                if (chance(20)) {
                    o.*m = text(false);
                    e.*m = o.*m;
                }
            for (auto m : numbers)
                if (chance(20)) {
                    o.*m = static_cast<double>(static_cast<std::int32_t>(rng()) / 1024) / 64;
                    e.*m = o.*m;
                }
            for (auto m : integers)
                if (chance(20)) e.*m = o.*m = static_cast<std::int32_t>(rng());
            for (auto m : booleans)
                if (chance(20)) e.*m = o.*m = chance(50);
            switch (rng() % 4) {
                case 0: break;
                case 1: o.auto_leading = e.auto_leading = true, o.leading = 12; break;
                case 2: o.auto_leading = false, o.leading = e.leading = 13.5; break;
                default: o.leading = e.leading = -0.25; break;
            }
            if (chance(30)) {
                std::vector<AreaTabStop> stops(rng() % 3);
                double position = -10;
                for (AreaTabStop& s : stops) {
                    position += static_cast<double>(rng() % 1000) / 7;
                    s = {position, static_cast<std::int32_t>(rng() % 4), tab_field(), tab_field()};
                    if (s.alignment_character.empty()) s.alignment_character = ".";
                }
                o.tab_stops = stops;
                if (!stops.empty()) e.tab_stops = stops;
            }
            if (chance(10)) o.list_marker = svgscene::AreaListMarker{"1.", 9, true, "r"};
            if (chance(10)) o.kinsoku = svgscene::KinsokuSpec{};
            expected.push_back(e);
        }
        while (!expected.empty() && expected.back().empty()) expected.pop_back();
        const std::string encoded = svgscene::encode_para_overrides(list);
        EXPECT_EQ(encoded.empty(), expected.empty() && std::all_of(list.begin(), list.end(),
                                                                   [](const O& o) { return o.empty(); }));
        ASSERT_EQ(svgscene::decode_para_overrides(encoded), expected) << json_of(list);
    }
}

}  // namespace
