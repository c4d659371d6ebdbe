// Swatch display colours of every swatch kind, the ink table, ink breakdowns and the per-thread
// separation preview.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "idml/resources/colour_settings.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/swatch_inks.h"
#include "idml/resources/swatch_preview.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using namespace qv::test::resfx;

std::string tint_chain(int links, const std::string& base) {
    std::string out;
    std::string below = base;
    for (int i = 1; i <= links; ++i) {
        const std::string self = "Tint/chain" + std::to_string(i);
        out += "\t<Tint Self=\"" + self + "\" BaseColor=\"" + below + "\" TintValue=\"100\"/>\n";
        below = self;
    }
    return out;
}

const std::string kSwatches =
    "\t<Ink Self=\"Ink/$ID/Process Cyan\" Name=\"$ID/Process Cyan\" NeutralDensity=\"0.61\"/>\n"
    "\t<Ink Self=\"Ink/Gold\" Name=\"Gold\" NeutralDensity=\"0.5\" PrintInk=\"False\" "
    "ConvertToProcess=\"true\" Angle=\"x\"/>\n"
    "\t<Ink Self=\"Ink/Varnish\" Name=\"Varnish\" PrintInk=\"false\"/>\n"
    "\t<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
    "Name=\"Paper\"/>\n"
    "\t<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
    "Name=\"Black\"/>\n"
    "\t<Color Self=\"Color/Registration\" Model=\"Registration\" Space=\"CMYK\" "
    "ColorValue=\"100 100 100 100\" Name=\"Registration\"/>\n"
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>\n"
    "\t<Color Self=\"Color/CmykRed\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 100 100 0\"/>\n"
    "\t<Color Self=\"Color/CY\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"100 0 50 0\"/>\n"
    "\t<Color Self=\"Color/NoSpace\" Model=\"Process\" ColorValue=\"0 0 100 0\"/>\n"
    "\t<Color Self=\"Color/LabGrey\" Model=\"Process\" Space=\"LAB\" ColorValue=\"50 0 0\"/>\n"
    "\t<Color Self=\"Color/LabWhite\" Model=\"Process\" Space=\"LAB\" ColorValue=\"100 0 0\"/>\n"
    "\t<Color Self=\"Color/Two\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"1 2\"/>\n"
    "\t<Color Self=\"Color/Bad\" Model=\"Process\" Space=\"RGB\" ColorValue=\"1 x 3\"/>\n"
    "\t<Color Self=\"Color/Gold\" Model=\"Spot\" Space=\"CMYK\" ColorValue=\"0 20 100 0\" "
    "Name=\"$ID/Gold\"/>\n"
    "\t<Color Self=\"Color/Gold2\" Model=\"Spot\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
    "Name=\"Gold\"/>\n"
    "\t<Color Self=\"Color/SpotCyan\" Model=\"Spot\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
    "Name=\"Process Cyan\"/>\n"
    "\t<Color Self=\"Color/NamedNone\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
    "Name=\"None\"/>\n"
    "\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n"
    "\t<Tint Self=\"Tint/Paper20\" BaseColor=\"Color/Paper\" TintValue=\"20\"/>\n"
    "\t<Tint Self=\"Tint/Red50\" BaseColor=\"Color/Red\" TintValue=\"50\"/>\n"
    "\t<Tint Self=\"Tint/CY40\" BaseColor=\"Color/CY\" TintValue=\"40\"/>\n"
    "\t<Tint Self=\"Tint/None\" BaseColor=\"Swatch/None\" TintValue=\"40\"/>\n"
    "\t<MixedInk Self=\"MixedInk/m1\" InkList=\"Ink/Process%20Cyan Ink/Gold\" "
    "InkPercentages=\"20 0\" Name=\"m1\"/>\n"
    "\t<MixedInkGroup Self=\"MixedInkGroup/g1\" InkList=\"Ink/Process%20Cyan Ink/Gold\" "
    "Name=\"g1\"/>\n"
    "\t<Gradient Self=\"Gradient/Sky\" Name=\"Sky\" Type=\"Linear\"><GradientStop "
    "Self=\"s0\" StopColor=\"Color/Red\" Location=\"0\"/></Gradient>\n" +
    tint_chain(9, "Color/Red");

struct Resolved {
    bool ok = false;
    std::string hex;
    bool none = false;
};

Resolved resolve(idml::DocModel& model, const std::string& self, double factor = 1) {
    Resolved r;
    r.hex = "untouched";
    r.ok = idml::swatch_rgb(model, self, factor, r.hex, r.none);
    return r;
}

TEST(SwatchColour, EverySwatchKindAgainstHandComputedValues) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    struct Case {
        const char* self;
        double factor;
        bool ok;
        const char* hex;
        bool none;
    } cases[] = {
        {"Color/Red", 1, true, "#ff0000", false},
        {"Color/Red", 0.5, true, "#ff8080", false},
        {"Tint/Red50", 1, true, "#ff8080", false},
        {"Color/CmykRed", 1, true, "#ff0000", false},
        {"Color/CmykRed", 0.5, true, "#ff8080", false},
        {"Color/NoSpace", 1, true, "#ffff00", false},
        {"Color/LabGrey", 1, true, "#777777", false},
        {"Color/LabWhite", 1, true, "#ffffff", false},
        {"Color/Black", 1, true, "#000000", false},
        {"Color/Registration", 1, true, "#000000", false},
        {"Color/Gold", 1, true, "#ffcc00", false},
        {"Color/Paper", 0.3, true, "#ffffff", false},
        {"Tint/Paper20", 1, true, "#ffffff", false},
        {"Swatch/None", 1, true, "untouched", true},
        {"Color/NamedNone", 1, true, "untouched", true},
        {"Tint/None", 1, true, "untouched", true},
        {"MixedInk/m1", 1, true, "#ccffff", false},         // cyan 20 %; Gold at 0 is skipped
        {"MixedInkGroup/g1", 1, true, "#00cc00", false},    // cyan 100 % under Gold 100 %
        {"MixedInkGroup/g1", 0.5, true, "#80e680", false},  // both inks at 50 %
        {"Tint/chain8", 1, true, "#ff0000", false},         // the colour at depth 8
        {"Tint/chain9", 1, false, "untouched", false},      // depth 9 is refused
        {"Color/Two", 1, false, "untouched", false},
        {"Color/Bad", 1, false, "untouched", false},
        {"Gradient/Sky", 1, false, "untouched", false},
        {"Color/Missing", 1, false, "untouched", false},
        {"n", 1, false, "untouched", false},
        {"", 1, false, "untouched", false},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve(*doc.model, c.self, c.factor);
        EXPECT_EQ(r.ok, c.ok) << c.self << " at " << c.factor;
        EXPECT_EQ(r.hex, c.hex) << c.self << " at " << c.factor;
        EXPECT_EQ(r.none, c.none) << c.self << " at " << c.factor;
    }
}

TEST(SwatchColour, ManagedCmykUsesTheDocumentProfileAndLabTheHook) {
    idml::set_cmyk_unmanaged(/*managed=*/true);
    Doc doc(parts_with_graphic(kSwatches, "CMYKProfile=\"Coated FOGRA39 (ISO 12647-2:2004)\" "
                                          "RGBProfile=\"sRGB IEC61966-2.1\""));
    EXPECT_EQ(idml::read_color_settings(*doc.model).cmyk_profile,
              "Coated FOGRA39 (ISO 12647-2:2004)");
    EXPECT_EQ(resolve(*doc.model, "Color/CmykRed").hex, "#e30714");
    EXPECT_EQ(resolve(*doc.model, "Color/Black").hex, "#000000");  // K 100 is darkened to black
    std::string seen_profile;
    idml::install_color_conversion_hook(
        [&](const idml::proxy::ColorSample& s, double& r, double& g, double& b) {
            seen_profile = s.profile;
            r = g = b = 16;
            return true;
        });
    EXPECT_EQ(resolve(*doc.model, "Color/LabGrey").hex, "#101010");
    EXPECT_EQ(seen_profile, "Coated FOGRA39 (ISO 12647-2:2004)");
    idml::install_color_conversion_hook({});
}

TEST(ColourSettings, ReadFromTheDocumentElement) {
    Doc doc(parts_with_graphic("", "RGBProfile=\"sRGB\" SolidColorIntent=\"UseColorSettings\" "
                                   "CMYKPolicy=\"PreserveNumbers\""));
    const idml::ColorSettings s = idml::read_color_settings(*doc.model);
    EXPECT_EQ(s.cmyk_profile, "");  // absent
    EXPECT_EQ(s.rgb_profile, "sRGB");
    EXPECT_EQ(s.solid_color_intent, "UseColorSettings");
    EXPECT_EQ(s.cmyk_policy, "PreserveNumbers");
    // A processing instruction before the Document element does not hide it.
    auto parts = parts_with_graphic("");
    std::string& map = parts["designmap.xml"];
    map.insert(map.find("<Document"), "<?aid style=\"50\" type=\"document\"?>\n");
    map.replace(map.find("Self=\"d\""), 8, "Self=\"d\" CMYKProfile=\"X\"");
    Doc with_pi(parts);
    EXPECT_EQ(idml::read_color_settings(*with_pi.model).cmyk_profile, "X");
}

TEST(InkTable, PlatesInOrderWithDensities) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    const std::vector<idml::InkTableEntry> table = idml::build_ink_table(*doc.model);
    ASSERT_EQ(table.size(), 6u);
    const char* names[] = {"Process Cyan", "Process Magenta", "Process Yellow", "Process Black",
                           "Gold", "Varnish"};
    const char* hexes[] = {"#00ffff", "#ff00ff", "#ffff00", "#000000", "#ffcc00", "#808080"};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, names[i]);
        EXPECT_EQ(table[i].hex, hexes[i]) << names[i];
        EXPECT_EQ(table[i].spot, i >= 4) << names[i];
    }
    EXPECT_EQ(table[4].self, "Color/Gold");
    EXPECT_EQ(table[5].self, "");
    EXPECT_DOUBLE_EQ(table[0].density, 0.61);
    EXPECT_DOUBLE_EQ(table[4].density, 0.5);
    EXPECT_DOUBLE_EQ(table[1].density, 0);

    const std::vector<idml::InkRecord> inks = idml::read_inks(*doc.model);
    ASSERT_EQ(inks.size(), 3u);
    EXPECT_TRUE(inks[0].is_process);
    EXPECT_EQ(inks[0].name, "Process Cyan");
    EXPECT_TRUE(inks[1].print_ink);  // only the exact "false" switches printing off
    EXPECT_TRUE(inks[1].convert_to_process);
    EXPECT_DOUBLE_EQ(inks[1].angle, 0);
    EXPECT_FALSE(inks[2].print_ink);

    Doc without;  // no Resources/Graphic.xml: no plates at all
    EXPECT_TRUE(idml::build_ink_table(*without.model).empty());
}

std::string components(const idml::InkBreakdown& b) {
    std::string out;
    for (const idml::InkComponent& c : b.components) {
        std::ostringstream s;
        s << c.ink << "=" << c.percent << ";";
        out += s.str();
    }
    return out + (b.none ? "N" : "") + (b.registration ? "R" : "") + (b.approximated ? "A" : "");
}

TEST(InkBreakdown, EveryKind) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    struct Case {
        const char* self;
        bool ok;
        const char* expected;
    } cases[] = {
        {"Tint/CY40", true, "Process Cyan=40;Process Yellow=20;"},
        {"Color/Red", true, "Process Magenta=100;Process Yellow=100;A"},
        {"Color/Gold", true, "Gold=100;"},
        {"MixedInk/m1", true, "Process Cyan=20;"},
        {"MixedInkGroup/g1", true, "Process Cyan=100;Gold=100;A"},
        {"Swatch/None", true, "N"},
        {"Color/NamedNone", true, "N"},
        {"Color/Paper", true, ""},
        {"Color/Registration", true,
         "Process Cyan=100;Process Magenta=100;Process Yellow=100;Process Black=100;Gold=100;"
         "Varnish=100;R"},
        {"Color/Two", false, ""},
        {"Gradient/Sky", false, ""},
        {"Tint/chain9", false, ""},
    };
    for (const Case& c : cases) {
        idml::InkBreakdown b;
        b.components.push_back({"stale", 1});
        EXPECT_EQ(idml::ink_breakdown(*doc.model, c.self, b), c.ok) << c.self;
        if (c.ok) {
            EXPECT_EQ(components(b), c.expected) << c.self;
        }
    }
}

TEST(InkBreakdown, DisplayColourUnderAPreview) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    const std::vector<idml::InkTableEntry> table = idml::build_ink_table(*doc.model);
    bool none = false;
    idml::InkBreakdown b;
    b.components = {{"Process Cyan", 70}, {"Process Cyan", 50}, {"Unknown", 100}};
    EXPECT_EQ(idml::ink_breakdown_rgb(*doc.model, b, table, {}, none), "#00ffff");  // C capped
    b.components = {{"Gold", 100}};
    EXPECT_EQ(idml::ink_breakdown_rgb(*doc.model, b, table, {}, none), "#ffcc00");
    b.none = true;
    EXPECT_EQ(idml::ink_breakdown_rgb(*doc.model, b, table, {}, none), "");
    EXPECT_TRUE(none);
    // Switched-off plates are left out only while the preview is active.
    idml::InkBreakdown black;
    black.components = {{"Process Black", 100}};
    EXPECT_EQ(idml::ink_breakdown_rgb(*doc.model, black, table, {true, {"Process Black"}}, none),
              "#ffffff");
    EXPECT_FALSE(none);
    EXPECT_EQ(idml::ink_breakdown_rgb(*doc.model, black, table, {false, {"Process Black"}}, none),
              "#000000");
}

TEST(SeparationPreview, SwatchesFollowTheThreadsPlates) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    {
        idml::SeparationPreviewScope scope({true, {"Process Black"}});
        EXPECT_EQ(resolve(*doc.model, "Color/Black").hex, "#ffffff");
        EXPECT_EQ(resolve(*doc.model, "Color/Registration").hex, "#000000");
        // Tints scale the breakdown: Gold at 50 % over nothing.
        EXPECT_EQ(resolve(*doc.model, "Color/Gold", 0.5).hex, "#ffe680");
    }
    {
        idml::SeparationPreviewScope scope(
            {true, {"Process Cyan", "Process Magenta", "Process Yellow", "Process Black"}});
        // Registration keeps the spot plates: Gold under the bare ink's grey.
        EXPECT_EQ(resolve(*doc.model, "Color/Registration").hex, "#806600");
        // A swatch without a breakdown falls back to its plain colour.
        EXPECT_EQ(resolve(*doc.model, "Color/Two").ok, false);
    }
    EXPECT_EQ(resolve(*doc.model, "Color/Black").hex, "#000000");
}

TEST(SeparationPreview, ScopesNestAndRestore) {
    EXPECT_FALSE(idml::current_separation_preview().active);
    {
        idml::SeparationPreviewScope outer({true, {"Gold"}});
        {
            idml::SeparationPreviewScope inner({true, {"Process Cyan", "Varnish"}});
            EXPECT_EQ(idml::current_separation_preview().off.size(), 2u);
            {
                idml::SeparationPreviewScope off({false, {}});
                EXPECT_FALSE(idml::current_separation_preview().active);
            }
            EXPECT_EQ(idml::current_separation_preview(),
                      (idml::SeparationPreview{true, {"Process Cyan", "Varnish"}}));
        }
        EXPECT_EQ(idml::current_separation_preview(), (idml::SeparationPreview{true, {"Gold"}}));
    }
    EXPECT_EQ(idml::current_separation_preview(), idml::SeparationPreview{});
}

TEST(SeparationPreview, TwoThreadsInDifferentScopesSeeDifferentColours) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    doc.model->warm_caches();
    std::string seen[2];
    std::thread a([&] {
        idml::SeparationPreviewScope scope({true, {"Process Black"}});
        for (int i = 0; i < 50; ++i) seen[0] = resolve(*doc.model, "Color/Black").hex;
    });
    std::thread b([&] {
        idml::SeparationPreviewScope scope({true, {"Process Cyan"}});
        for (int i = 0; i < 50; ++i) seen[1] = resolve(*doc.model, "Color/Black").hex;
    });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], "#ffffff");
    EXPECT_EQ(seen[1], "#000000");
    EXPECT_FALSE(idml::current_separation_preview().active);
}

TEST(SeparationPreview, InkTableIsCachedOnlyInsideAnActiveScope) {
    Doc doc(parts_with_graphic(kSwatches));
    Doc other(parts_with_graphic(kSwatches));
    const std::size_t start = idml::ink_table_builds_on_this_thread();
    (void)idml::cached_ink_table(*doc.model);
    (void)idml::cached_ink_table(*doc.model);
    EXPECT_EQ(idml::ink_table_builds_on_this_thread() - start, 2u);
    {
        idml::SeparationPreviewScope scope({true, {}});
        (void)idml::cached_ink_table(*doc.model);
        EXPECT_EQ(idml::cached_ink_table(*doc.model).size(), 6u);
        EXPECT_EQ(idml::ink_table_builds_on_this_thread() - start, 3u);
        (void)idml::cached_ink_table(*other.model);
        EXPECT_EQ(idml::ink_table_builds_on_this_thread() - start, 4u);
        (void)idml::cached_ink_table(*doc.model);
        EXPECT_EQ(idml::ink_table_builds_on_this_thread() - start, 5u);
    }
}

TEST(InkNames, ListsSelfsAndDecoding) {
    EXPECT_EQ(idml::split_ink_list(" Ink/Process%20Cyan\tInk/Gold%2\n%41\r "),
              (std::vector<std::string>{"Ink/Process Cyan", "Ink/Gold%2", "A"}));
    EXPECT_EQ(idml::percent_decode("50%25%zz%4a%"), "50%%zzJ%");
    EXPECT_EQ(idml::ink_name_from_self("Ink\\$ID/Process Black"), "Process Black");
    EXPECT_EQ(idml::ink_name_from_self("Ink/"), "");
    EXPECT_EQ(idml::ink_name_from_self("Ink"), "Ink");
    EXPECT_EQ(idml::ink_name_from_self("Gold"), "Gold");
    EXPECT_TRUE(idml::ink_not_switched_off({true, {}}, "Gold"));
    EXPECT_FALSE(idml::ink_not_switched_off({true, {"Gold"}}, "Gold"));
    EXPECT_TRUE(idml::ink_not_switched_off({true, {"gold"}}, "Gold"));
}

}  // namespace
