// The fontconfig probe answers "is this face installed" from the process font set's face index,
// under the test font configuration.

#include "gfx/system_font_probe.h"

#include <gtest/gtest.h>

#include "gfx/font_files.h"
#include "tests/gfx/fixture_fonts.h"
#include "tests/gfx/font_test_config.h"

namespace {

class SystemFontProbe : public ::testing::Test {
protected:
    void SetUp() override { qv::test::use_test_fontconfig(); }
    idml::SystemFontProbe* probe_ = idml::system_font_probe();
};

TEST_F(SystemFontProbe, FindsFacesByFamilyAndStyle) {
    ASSERT_NE(probe_, nullptr);
    EXPECT_EQ(probe_, ovrafonts::system_font_probe());
    const idml::SystemFontMatch first = probe_->probe("DejaVu Sans", "");
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.family, "DejaVu Sans");
    EXPECT_EQ(first.style, "Book");  // the most regular face comes first
    EXPECT_EQ(first.postscript_name, "DejaVuSans");
    EXPECT_EQ(first.full_name, "DejaVu Sans");
    EXPECT_EQ(first.format, "TrueType");
    EXPECT_TRUE(first.file.empty());
    EXPECT_EQ(first.value, 0);

    for (const char* style : {"Bold", "bold", "B OLD"}) {
        const idml::SystemFontMatch bold = probe_->probe("dejavu sans", style);
        EXPECT_TRUE(bold.found) << style;
        EXPECT_EQ(bold.family, "dejavu sans") << "the family is answered as asked";
        EXPECT_EQ(bold.postscript_name, "DejaVuSans-Bold") << style;
    }
    EXPECT_FALSE(probe_->probe("DejaVu Sans", "Heavy Outline").found);
    EXPECT_FALSE(probe_->probe("No Such Family 7f3a", "").found);
    EXPECT_FALSE(probe_->probe("", "Bold").found);
}

TEST_F(SystemFontProbe, PostScriptNamesAndTraits) {
    const idml::SystemFontMatch ps = probe_->probe_postscript("LiberationSerif-Italic");
    ASSERT_TRUE(ps.found);
    EXPECT_EQ(ps.family, "Liberation Serif");
    EXPECT_EQ(ps.style, "Italic");
    EXPECT_FALSE(probe_->probe_postscript("Helvetica").found);  // an alias, not a face
    EXPECT_FALSE(probe_->probe_postscript("").found);

    struct Case {
        double weight, width;
        bool italic;
        const char* postscript;
    } cases[] = {
        {0.0, 0.0, false, "LiberationSans"},
        {0.4, 0.0, false, "LiberationSans-Bold"},
        {0.4, 0.0, true, "LiberationSans-BoldItalic"},
        {-0.8, 0.0, true, "LiberationSans-Italic"},
    };
    for (const Case& c : cases) {
        const idml::SystemFontMatch m =
            probe_->probe_traits("Liberation Sans", {c.weight, c.width, c.italic});
        EXPECT_TRUE(m.found) << c.postscript;
        EXPECT_EQ(m.postscript_name, c.postscript);
    }
    EXPECT_FALSE(probe_->probe_traits("No Such Family", {}).found);
}

TEST(SystemFontTraits, ScalesMapToFontconfigValues) {
    const std::pair<double, int> weights[] = {{-1.0, 100}, {-0.8, 100}, {-0.6, 200}, {0.0, 400},
                                              {0.23, 500}, {0.4, 700},  {0.62, 900}, {0.7, 900},
                                              {-0.2, 350}};
    for (auto [x, w] : weights) EXPECT_EQ(ovrafonts::css_weight_of_trait(x), w) << x;
    const std::pair<double, int> widths[] = {{-1.0, 1}, {0.0, 5}, {0.125, 6}, {1.0, 9},
                                             {-0.125, 4}, {3.0, 9}};
    for (auto [x, w] : widths) EXPECT_EQ(ovrafonts::width_class_of_trait(x), w) << x;
}

TEST_F(SystemFontProbe, TypographicFamilyOfARegisteredFont) {
    const std::string dir = qv::test::fixture_font_dir();
    if (dir.empty()) GTEST_SKIP() << "fontTools is not installed";
    const std::string file = dir + "/QvTypo-SemiBold.ttf";
    EXPECT_FALSE(probe_->probe("QvTypo", "").found);
    ASSERT_TRUE(ovrafonts::register_font_file(file, nullptr, nullptr));

    // Known as "QvTypo SemiBold" by its family name and as "QvTypo" by its typographic one.
    const idml::SystemFontMatch legacy = probe_->probe("QvTypo SemiBold", "Regular");
    EXPECT_TRUE(legacy.found);
    EXPECT_EQ(legacy.postscript_name, "QvTypo-SemiBold");
    for (const char* style : {"SemiBold", "Semi Bold", ""}) {
        const idml::SystemFontMatch typo = probe_->probe("QvTypo", style);
        EXPECT_TRUE(typo.found) << style;
        EXPECT_EQ(typo.family, "QvTypo");
        EXPECT_EQ(typo.style, "SemiBold");
    }
    EXPECT_FALSE(probe_->probe("QvTypo", "Black").found);
    const idml::SystemFontMatch ps = probe_->probe_postscript("QvTypo-SemiBold");
    EXPECT_TRUE(ps.found);
    EXPECT_EQ(ps.family, "QvTypo SemiBold");
    EXPECT_TRUE(probe_->probe_traits("QvTypo", {0.3, 0, false}).found);

    ovrafonts::unregister_font_file(file);
    EXPECT_FALSE(probe_->probe("QvTypo", "SemiBold").found);
    EXPECT_FALSE(probe_->probe_postscript("QvTypo-SemiBold").found);
}

TEST_F(SystemFontProbe, FacesOfACollectionFile) {
    const std::string dir = qv::test::fixture_font_dir();
    if (dir.empty()) GTEST_SKIP() << "fontTools is not installed";
    const std::string file = dir + "/QvPair.ttc";
    std::vector<std::string> families;
    ASSERT_TRUE(ovrafonts::register_font_file(file, &families, nullptr));
    EXPECT_EQ(families, std::vector<std::string>{"QvPair"});
    const idml::SystemFontMatch bold = probe_->probe("QvPair", "Bold");
    ASSERT_TRUE(bold.found);
    EXPECT_EQ(bold.postscript_name, "QvPair-Bold");
    EXPECT_EQ(bold.format, "Unknown") << "a face of a collection";
    const auto t = ovrafonts::process_font_mgr()->match_family_style("QvPair", {700, 5, 0});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->index(), 1);
    ovrafonts::unregister_font_file(file);
}

TEST_F(SystemFontProbe, InterfaceFontFallback) {
    EXPECT_FALSE(probe_->probe_platform("", "").found);
    const idml::SystemFontMatch ui = probe_->probe_platform("Anything", "Bold");
    ASSERT_TRUE(ui.found);
    EXPECT_EQ(ui.family, "DejaVu Sans");
    EXPECT_EQ(ui.style, "Bold");
    const idml::SystemFontMatch plain = probe_->probe_platform("Anything", "No Such Face");
    ASSERT_TRUE(plain.found);
    EXPECT_EQ(plain.style, "Book");
}

}  // namespace
