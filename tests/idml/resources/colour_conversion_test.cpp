// Colour sample conversion, the conversion hook, the unmanaged switch, the display colour text
// and the built-in CMYK profiles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_profiles.h"

namespace {

using idml::proxy::ColorSample;

// Restores the process-wide hook and switch a test changed.
struct ColourStateGuard {
    ~ColourStateGuard() {
        idml::install_color_conversion_hook({});
        idml::set_cmyk_unmanaged(/*managed=*/true);
    }
};

std::string sample_hex(int space, double a, double b, double c, double d,
                       const std::string& profile = "") {
    ColorSample s;
    s.space = space;
    s.v[0] = a;
    s.v[1] = b;
    s.v[2] = c;
    s.v[3] = d;
    s.profile = profile;
    double r = 0, g = 0, bl = 0;
    s.to_rgb(r, g, bl);
    return idml::rgb_hex(r, g, bl);
}

TEST(ColourConversion, EdgeValuesWithoutAHook) {
    ColourStateGuard guard;
    idml::set_cmyk_unmanaged(/*managed=*/true);
    EXPECT_EQ(sample_hex(ColorSample::kLab, 50, 0, 0, 0), "#777777");
    EXPECT_EQ(sample_hex(ColorSample::kLab, 100, 0, 0, 0), "#ffffff");
    EXPECT_EQ(sample_hex(ColorSample::kRgb, 12.4, 200, 255, 0), "#0cc8ff");
    idml::set_cmyk_unmanaged(/*managed=*/false);
    EXPECT_EQ(idml::cmyk_unmanaged(), 1);
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 100, 100, 0), "#ff0000");
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 0, 0, 50), "#808080");
    // Out-of-range inks are clamped by the plain formula.
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, -20, 150, 0, 0), "#ff00ff");
}

TEST(ColourConversion, ManagedCmykGoesThroughTheProfileTable) {
    ColourStateGuard guard;
    idml::set_cmyk_unmanaged(/*managed=*/true);
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 100, 0, 0, 0, "U.S. Web Coated (SWOP) v2"), "#00aeef");
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 100, 0, 0, 0, "Coated FOGRA39 (ISO 12647-2:2004)"),
              "#009fe3");
    // An empty or unknown profile falls back to the first built-in one.
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 100, 100, 0, ""), "#ed1d24");
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 100, 100, 0, "Japan Color 2001"), "#ed1d24");
}

TEST(ColourConversion, HookConvertsLabAndUnknownCmykProfilesOnly) {
    ColourStateGuard guard;
    idml::set_cmyk_unmanaged(/*managed=*/true);
    int calls = 0;
    idml::install_color_conversion_hook(
        [&calls](const ColorSample& s, double& r, double& g, double& b) {
            ++calls;
            if (s.profile == "refuse") return false;
            r = 1;
            g = 2;
            b = 3;
            return true;
        });
    ASSERT_TRUE(idml::has_color_conversion_hook());
    EXPECT_EQ(sample_hex(ColorSample::kLab, 50, 0, 0, 0), "#010203");
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 0, 0, 0, "My Press.icc"), "#010203");
    EXPECT_EQ(calls, 2);
    // Built-in profiles, an empty name and RGB never reach the hook.
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 100, 0, 0, 0, "USWebCoatedSWOP.icc"), "#00aeef");
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 0, 0, 0, ""), "#ffffff");
    EXPECT_EQ(sample_hex(ColorSample::kRgb, 9, 9, 9, 0), "#090909");
    EXPECT_EQ(calls, 2);
    // A hook that answers false leaves the built-in conversion in charge.
    EXPECT_EQ(sample_hex(ColorSample::kLab, 100, 0, 0, 0, "refuse"), "#ffffff");
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 100, 0, 0, 0, "refuse"), "#00aeef");
    // The unmanaged switch wins over the hook for CMYK.
    idml::set_cmyk_unmanaged(/*managed=*/false);
    EXPECT_EQ(sample_hex(ColorSample::kCmyk, 0, 0, 0, 0, "My Press.icc"), "#ffffff");
    EXPECT_EQ(calls, 4);
}

TEST(ColourText, FormatsParsesAndTints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(idml::rgb_hex(255.4, -3, nan), "#ff0000");
    EXPECT_EQ(idml::rgb_hex(0.5, 1.49, 254.5), "#0101ff");
    struct Case {
        const char* text;
        bool ok;
        int r, g, b;
    } cases[] = {{"#ABCDEF", true, 171, 205, 239}, {"#abcdef", true, 171, 205, 239},
                 {"#abc", true, 170, 187, 204},    {"#abcde", false, 0, 0, 0},
                 {"abcdef", false, 0, 0, 0},       {"#abcdeg", false, 0, 0, 0},
                 {"", false, 0, 0, 0},             {"#", false, 0, 0, 0}};
    for (const Case& c : cases) {
        int r = -1, g = -1, b = -1;
        EXPECT_EQ(idml::parse_hex_rgb(c.text, r, g, b), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ((r << 16) | (g << 8) | b, (c.r << 16) | (c.g << 8) | c.b) << c.text;
        }
    }
    EXPECT_EQ(idml::tint_hex_rgb("#ff0000", 0.5), "#ff8080");
    EXPECT_EQ(idml::tint_hex_rgb("#ff0000", 0), "#ffffff");
    EXPECT_EQ(idml::tint_hex_rgb("#ff0000", 1), "#ff0000");
    EXPECT_EQ(idml::tint_hex_rgb("#f00", 0.5), "#f00");
    EXPECT_EQ(idml::tint_hex_rgb("red", 0.5), "red");
    EXPECT_DOUBLE_EQ(idml::tint_channel("#ff0000", 1, 0.5), 127.5);
}

TEST(ColourText, NaiveSeparation) {
    double k[4];
    idml::rgb_to_cmyk_naive(0, 0, 0, k);
    EXPECT_EQ((std::array<double, 4>{k[0], k[1], k[2], k[3]}), (std::array<double, 4>{0, 0, 0, 100}));
    idml::rgb_to_cmyk_naive(255, 0, 0, k);
    EXPECT_EQ((std::array<double, 4>{k[0], k[1], k[2], k[3]}), (std::array<double, 4>{0, 100, 100, 0}));
    idml::rgb_to_cmyk_naive(127.5, 127.5, 300, k);
    EXPECT_DOUBLE_EQ(k[0], 50);
    EXPECT_DOUBLE_EQ(k[2], 0);
    EXPECT_DOUBLE_EQ(k[3], 0);
}

TEST(CmykProfiles, NamesFindTheirRow) {
    struct Case {
        const char* name;
        int row;
        bool found;
    } cases[] = {{"U.S. Web Coated (SWOP) v2", 0, true}, {"USWebCoatedSWOP.icc", 0, true},
                 {"uswebcoatedswop", 0, true},           {"USWebCoatedSWOP.ICM", 0, true},
                 {"CoatedFOGRA39", 1, true},             {"Coated FOGRA39 (ISO 12647-2:2004)", 1, true},
                 {"", 0, false},                         {"Japan Color", 0, false},
                 {"i.c.c", 0, false}};
    const auto& table = idml::cmyk_profile_table();
    ASSERT_EQ(table.size(), 2u);
    for (const Case& c : cases) {
        bool found = !c.found;
        const idml::CmykProfile& row = idml::cmyk_profile_lookup(c.name, &found);
        EXPECT_EQ(&row, &table[static_cast<std::size_t>(c.row)]) << c.name;
        EXPECT_EQ(found, c.found) << c.name;
    }
    EXPECT_EQ(idml::normalize_profile_name("U.S. Web Coated (SWOP) v2"), "uswebcoatedswopv2");
    EXPECT_EQ(idml::normalize_profile_name("i.c.c"), "icc");
    EXPECT_EQ(idml::normalize_profile_name("x.icm"), "x");
}

TEST(CmykProfiles, InterpolationAndBlackDarkening) {
    struct Case {
        int row;
        double c, m, y, k;
        double r, g, b;
    } cases[] = {
        {0, 0, 0, 0, 0, 255, 255, 255},       {1, 0, 0, 0, 0, 255, 255, 255},
        {0, 100, 0, 0, 0, 0, 174, 239},       {1, 100, 0, 0, 0, 0, 159, 227},
        {0, 0, 100, 100, 0, 237, 29, 36},     {1, 0, 100, 100, 0, 227, 7, 20},
        {0, 0, 0, 0, 87.5, 71, 70, 72},       {0, 0, 0, 0, 90, 63.8, 62.2, 64.0},
        {0, 50, 0, 0, 0, 109, 207, 246},
        {0, 0, 0, 0, 95, 40.5172, 38.1094, 39.3133},
        {0, 30, 60, 10, 100, 0, 0, 0},        {1, 100, 100, 100, 100, 0, 0, 0},
        {0, -10, 0, 0, 0, 255, 255, 255},     {0, 250, 0, 0, 0, 0, 174, 239},
    };
    for (const Case& c : cases) {
        double r = -1, g = -1, b = -1;
        idml::cmyk_profile_to_rgb(idml::cmyk_profile_table()[static_cast<std::size_t>(c.row)],
                                  c.c, c.m, c.y, c.k, r, g, b);
        SCOPED_TRACE(testing::Message() << c.row << ": " << c.c << " " << c.m << " " << c.y
                                        << " " << c.k);
        EXPECT_NEAR(r, c.r, 1e-3);
        EXPECT_NEAR(g, c.g, 1e-3);
        EXPECT_NEAR(b, c.b, 1e-3);
    }
    EXPECT_DOUBLE_EQ(idml::cmyk_black_factor(90), 1);
    EXPECT_DOUBLE_EQ(idml::cmyk_black_factor(95), 0.6962);
    EXPECT_NEAR(idml::cmyk_black_factor(90.5), (1 + 0.9667) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(idml::cmyk_black_factor(100), 0);
    // Mid-range mixes read nodes the profiles do not publish; the fitted tables come within a
    // unit or so of the profiles' own conversion.
    const double mix[2][3] = {{187.3792, 143.624, 104.3088}, {195.7312, 150.24, 104.312}};
    for (std::size_t row = 0; row < 2; ++row) {
        double v[3];
        idml::cmyk_profile_to_rgb(idml::cmyk_profile_table()[row], 20, 40, 60, 10, v[0], v[1], v[2]);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(v[ch], mix[row][ch], 1.5) << row << " " << ch;
    }
    // The by-name conversion is the lookup and the row's conversion.
    double r = 0, g = 0, b = 0;
    idml::cmyk_to_rgb(100, 0, 0, 0, "CoatedFOGRA39.icc", r, g, b);
    EXPECT_NEAR(g, 159, 1e-9);
}

TEST(CmykProfiles, CellCentreIsTheMeanOfItsSixteenCorners) {
    const idml::CmykProfile& p = idml::cmyk_profile_table()[1];
    double sum[3] = {0, 0, 0};
    for (int corner = 0; corner < 16; ++corner) {
        double v[4];
        for (int i = 0; i < 4; ++i) v[i] = 37.5 + ((corner >> i) & 1) * 12.5;
        double rgb[3];
        idml::cmyk_profile_to_rgb(p, v[0], v[1], v[2], v[3], rgb[0], rgb[1], rgb[2]);
        for (int ch = 0; ch < 3; ++ch) sum[ch] += rgb[ch] / 16;
    }
    double rgb[3];
    idml::cmyk_profile_to_rgb(p, 43.75, 43.75, 43.75, 43.75, rgb[0], rgb[1], rgb[2]);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(rgb[ch], sum[ch], 1e-9);
}

}  // namespace

TEST(CmykProfiles, MeasuredInverseFindsTheSeparationOfAColourItCanPrint) {
    for (const char* profile : {"", "Coated FOGRA39 (ISO 12647-2:2004)"}) {
        SCOPED_TRACE(profile);
        // Colours the profile prints, one on a grid node and one between nodes, come back within
        // a channel unit; their separation prints the same colour again.
        const double inks[][4] = {{25, 50, 0, 12.5}, {33, 10, 61, 7}};
        for (const auto& ink : inks) {
            double r = 0, g = 0, b = 0;
            idml::cmyk_to_rgb(ink[0], ink[1], ink[2], ink[3], profile, r, g, b);
            const idml::MeasuredSeparation s = idml::rgb_to_cmyk_measured(r, g, b, profile);
            EXPECT_TRUE(s.in_gamut) << s.distance;
            double r2 = 0, g2 = 0, b2 = 0;
            idml::cmyk_to_rgb(s.c, s.m, s.y, s.k, profile, r2, g2, b2);
            EXPECT_NEAR(std::hypot(r2 - r, g2 - g, b2 - b), s.distance, 1e-9);
        }
        // A screen blue no press prints: the nearest separation, out of gamut.
        const idml::MeasuredSeparation blue = idml::rgb_to_cmyk_measured(0, 0, 255, profile);
        EXPECT_FALSE(blue.in_gamut);
        EXPECT_GT(blue.distance, 1);
    }
}
