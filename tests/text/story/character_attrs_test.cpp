// Run attributes: the reading rules of sizes, fonts, kerning, scales, switches, Jidori and
// features, paints, annotations, run equality member by member, tracking text, and a real run
// checked by hand against its XML.
#include "text/story/character_attrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>

#include "idml/package/package_scene.h"
#include "tests/idml/resources/resources_test_doc.h"
#include "tests/support/temp_dir.h"
#include "tests/text/story/real_byline.h"
#include "tests/text/story/real_stories.h"
#include "text/story/cjk_list_attrs.h"
#include "text/story/flat_blocks.h"

namespace fx = qv::test::modelfx;
using idml::proxy::ResolvedTextAttrs;

namespace {

struct RunDoc : fx::Doc {
    explicit RunDoc(const std::vector<std::string>& runs)
        : fx::Doc([&] {
              auto parts = qv::test::resfx::parts_with_graphic(
                  "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" "
                  "ColorValue=\"255 0 0\"/>\n\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n");
              std::string body;
              for (std::size_t i = 0; i < runs.size(); ++i)
                  body += "<CharacterStyleRange Self=\"c" + std::to_string(i) + "\" " + runs[i] +
                          "><Content>x</Content></CharacterStyleRange>";
              parts["Stories/Story_u1.xml"] =
                  std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                  ">\n<Story Self=\"u1\"><ParagraphStyleRange Self=\"p\">" + body +
                  "</ParagraphStyleRange></Story>\n</idPkg:Story>\n";
              return parts;
          }()) {}
    ResolvedTextAttrs run(std::size_t i) {
        return idml::proxy::resolve_text_attrs_with_preferences(
            *model, model->find_self("p"), model->find_self("c" + std::to_string(i)));
    }
};

}  // namespace

TEST(CharacterAttrs, ReadingRules) {
    RunDoc d({
        "AppliedFont=\"Minion Pro&#x9;Bold\" PointSize=\"0\" KerningMethod=\"None\" "
        "KerningValue=\"1e12\" HorizontalScale=\"0\" NoBreak=\"1\" Ligatures=\"0\" "
        "OTFMark=\"1\" Jidori=\"2.5\" OpenTypeFeatures=\"ss01, salt=2,,liga\"",
        "PointSize=\"-4\" KerningMethod=\"Optical\" Ligatures=\"false\" Jidori=\"40000\" "
        "KerningValue=\"nan\" VerticalScale=\"80\" OTFStylisticSets=\"1e12\"",
        "KerningMethod=\"\" Jidori=\"3\" NoBreak=\"true\" AppliedFont=\"&#x9;Tabbed\" "
        "PointSize=\"10\" Position=\"Superscript\"",
        "FillColor=\"Color/Red\" FillTint=\"50\" StrokeColor=\"Color/Red\" StrokeWeight=\"0\"",
        "FillColor=\"Swatch/None\" StrokeColor=\"Color/Red\" StrokeTint=\"nan\" "
        "FillTint=\"inf\"",
        "FillColor=\"Color/Nowhere\" Tracking=\"50\"",
    });
    const ResolvedTextAttrs a = d.run(0);
    EXPECT_EQ(a.font_family, "Minion Pro");
    EXPECT_EQ(a.point_size, 12);
    EXPECT_FALSE(a.kerning_on);
    EXPECT_EQ(a.kerning_value, 0);
    EXPECT_EQ(a.horizontal_scale, 100);
    EXPECT_FALSE(a.no_break);
    EXPECT_TRUE(a.ligatures);
    EXPECT_TRUE(a.open_type.otf_ligatures);
    EXPECT_FALSE(a.open_type.otf_mark);  // only "true" counts
    EXPECT_EQ(a.jidori, 0);
    EXPECT_EQ(a.open_type.open_type_features, (std::vector<std::string>{"ss01", "salt=2", "liga"}));

    const ResolvedTextAttrs b = d.run(1);
    EXPECT_EQ(b.point_size, 12);
    EXPECT_TRUE(b.kerning_on);
    EXPECT_EQ(b.kerning_method, "Optical");
    EXPECT_FALSE(b.ligatures);
    EXPECT_FALSE(b.open_type.otf_ligatures);
    EXPECT_TRUE(b.open_type.otf_mark);  // the built-in table says "true"
    EXPECT_EQ(b.jidori, 0);
    EXPECT_EQ(b.kerning_value, 0);
    EXPECT_EQ(b.vertical_scale, 80);
    EXPECT_EQ(b.open_type.otf_stylistic_sets, 2147483647);

    const ResolvedTextAttrs c = d.run(2);
    EXPECT_TRUE(c.kerning_on);
    EXPECT_EQ(c.kerning_method, "");
    EXPECT_EQ(c.jidori, 3);
    EXPECT_TRUE(c.no_break);
    EXPECT_EQ(c.font_family, "\tTabbed");
    EXPECT_EQ(c.point_size_source, 1);
    EXPECT_DOUBLE_EQ(c.effective_size(), 5.83);

    const ResolvedTextAttrs paint = d.run(3);
    EXPECT_EQ(paint.fill_paint, "#ff8080");
    EXPECT_EQ(paint.stroke_paint, "none");  // no stroke weight
    const ResolvedTextAttrs none = d.run(4);
    EXPECT_EQ(none.fill_paint, "none");
    EXPECT_EQ(none.stroke_paint, "#ff0000");  // a NaN tint leaves the colour unchanged
    const ResolvedTextAttrs missing = d.run(5);
    EXPECT_EQ(missing.fill_paint, "#000000");  // an unknown swatch keeps the default
    EXPECT_EQ(idml::proxy::tracking_em_text(missing.tracking), "0.05em");
    EXPECT_EQ(idml::proxy::tracking_em_text(0), "");
    EXPECT_EQ(idml::proxy::tracking_em_text(-1), "-0.001em");
}

TEST(CharacterAttrs, Annotations) {
    RunDoc d({"RubyFlag=\"1\" RubyString=\"\" RubyXScale=\"50\"", "RubyFlag=\"1\" RubyString=\"ka\"",
              "AutoTcy=\"2\"", "KentenKind=\"Custom\" KentenCustomCharacter=\"\"", ""});
    const ResolvedTextAttrs empty_ruby = d.run(0);
    EXPECT_FALSE(empty_ruby.annotation);
    ASSERT_TRUE(empty_ruby.annotation_attrs);  // shown, not drawn
    EXPECT_EQ(empty_ruby.annotation_attrs->RubyXScale, 50);
    const ResolvedTextAttrs ruby = d.run(1);
    ASSERT_TRUE(ruby.annotation);
    EXPECT_EQ(ruby.annotation->ruby_text, "ka");
    const ResolvedTextAttrs tcy = d.run(2);
    EXPECT_EQ(tcy.auto_tcy, 2u);
    EXPECT_FALSE(tcy.annotation);
    EXPECT_FALSE(d.run(3).annotation);
    EXPECT_FALSE(d.run(4).annotation_attrs);
}

TEST(CharacterAttrs, SameRunAttrsOneMemberAtATime) {
    const std::vector<std::pair<const char*, std::function<void(ResolvedTextAttrs&)>>> rows = {
        {"point_size", [](ResolvedTextAttrs& r) { r.point_size = 11; }},
        {"font_family", [](ResolvedTextAttrs& r) { r.font_family = "X"; }},
        {"font_style", [](ResolvedTextAttrs& r) { r.font_style = "Bold"; }},
        {"fill_paint", [](ResolvedTextAttrs& r) { r.fill_paint = "#ff0000"; }},
        {"substitute_family", [](ResolvedTextAttrs& r) { r.substitute_family = "Y"; }},
        {"substitute_style", [](ResolvedTextAttrs& r) { r.substitute_style = "Y"; }},
        {"font_substituted", [](ResolvedTextAttrs& r) { r.font_substituted = true; }},
        {"tracking", [](ResolvedTextAttrs& r) { r.tracking = 5; }},
        {"kerning_on", [](ResolvedTextAttrs& r) { r.kerning_on = false; }},
        {"kerning_value", [](ResolvedTextAttrs& r) { r.kerning_value = 3; }},
        {"kerning_method", [](ResolvedTextAttrs& r) { r.kerning_method = "$ID/Optical"; }},
        {"skew", [](ResolvedTextAttrs& r) { r.skew = 10; }},
        {"no_break", [](ResolvedTextAttrs& r) { r.no_break = true; }},
        {"horizontal_scale", [](ResolvedTextAttrs& r) { r.horizontal_scale = 90; }},
        {"vertical_scale", [](ResolvedTextAttrs& r) { r.vertical_scale = 90; }},
        {"baseline_shift", [](ResolvedTextAttrs& r) { r.baseline_shift = 1; }},
        {"position", [](ResolvedTextAttrs& r) { r.position = "Superscript"; }},
        {"capitalization", [](ResolvedTextAttrs& r) { r.capitalization = "AllCaps"; }},
        {"stroke_paint", [](ResolvedTextAttrs& r) { r.stroke_paint = "#000000"; }},
        {"stroke_weight", [](ResolvedTextAttrs& r) { r.stroke_weight = 2; }},
        {"underline", [](ResolvedTextAttrs& r) { r.underline.on = true; }},
        {"strike_through", [](ResolvedTextAttrs& r) { r.strike_through.weight = 1; }},
        {"open_type", [](ResolvedTextAttrs& r) { r.open_type.otf_fraction = true; }},
        {"digits_type", [](ResolvedTextAttrs& r) { r.digits_type = "ArabicDigits"; }},
        {"character_direction", [](ResolvedTextAttrs& r) { r.character_direction = "RightToLeftDirection"; }},
        {"composite size", [](ResolvedTextAttrs& r) { r.composite_font_name = "C"; r.composite_relative_size = 50; }},
        {"composite shift", [](ResolvedTextAttrs& r) { r.composite_baseline_shift = 1; }},
        {"NaN size", [](ResolvedTextAttrs& r) { r.point_size = std::numeric_limits<double>::quiet_NaN(); }},
    };
    const ResolvedTextAttrs base;
    EXPECT_TRUE(base.same_run_attrs(base));
    for (const auto& [name, change] : rows) {
        SCOPED_TRACE(name);
        ResolvedTextAttrs other;
        change(other);
        EXPECT_FALSE(base.same_run_attrs(other));
        EXPECT_FALSE(other.same_run_attrs(base));
    }
    ResolvedTextAttrs nan_twice;
    nan_twice.tracking = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(nan_twice.same_run_attrs(nan_twice));
    ResolvedTextAttrs unrelated;
    unrelated.fill_color = "Color/Other";  // the paint decides, not the swatch name
    EXPECT_TRUE(base.same_run_attrs(unrelated));
}

// Drawing alike asks for the run attributes and also the display names and override flags, which
// the composer does not care about.
TEST(CharacterAttrs, SameAppearanceAddsNamesAndOverrides) {
    const std::vector<std::pair<const char*, std::function<void(ResolvedTextAttrs&)>>> rows = {
        {"paragraph_override", [](ResolvedTextAttrs& r) { r.paragraph_override = true; }},
        {"character_override", [](ResolvedTextAttrs& r) { r.character_override = true; }},
        {"substitute equal to the family", [](ResolvedTextAttrs& r) { r.substitute_family = r.font_family; }},
        {"substitute style", [](ResolvedTextAttrs& r) { r.substitute_style = r.font_style; }},
        {"tracking", [](ResolvedTextAttrs& r) { r.tracking = 5; }},
    };
    const ResolvedTextAttrs base;
    EXPECT_TRUE(base.same_appearance(ResolvedTextAttrs()));
    for (const auto& [name, change] : rows) {
        SCOPED_TRACE(name);
        ResolvedTextAttrs other;
        change(other);
        EXPECT_FALSE(base.same_appearance(other));
        EXPECT_FALSE(other.same_appearance(base));
    }
}

// Story u305 of the dimelords example, style "Naviga:Standard:byline-BYL byline": values read
// off Resources/Styles.xml by hand.
TEST(CharacterAttrs, RealBylineRun) {
    qv::test::RealByline d;
    if (!d.open()) GTEST_SKIP() << "no real IDML files here";
    ASSERT_TRUE(d.model);
    const ResolvedTextAttrs r = idml::proxy::resolve_text_attrs_with_preferences(*d.model, d.paragraph, d.run);
    EXPECT_EQ(r.point_size, 9);
    EXPECT_EQ(r.point_size_source, 5);
    EXPECT_EQ(r.font_family, "Polaris Condensed");
    EXPECT_EQ(r.font_style, "Bold");
    EXPECT_EQ(r.area_font().weight, "bold");
    EXPECT_EQ(r.capitalization, "AllCaps");
    EXPECT_EQ(r.area_font().case_transform, 1);
    EXPECT_EQ(r.tracking, -1);
    EXPECT_EQ(idml::proxy::tracking_em_text(r.tracking), "-0.001em");
    EXPECT_DOUBLE_EQ(r.baseline_shift, 0.2);
}

TEST(CharacterAttrs, EveryRealRunResolves) {
    std::size_t runs = 0;
    const bool any = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            const idml::TextPreferences preferences = idml::read_text_preference(model);
            idml::StoryLedger ledger;
            for (const auto& block : idml::proxy::text_detail::flatten_blocks(node, ledger))
                for (const auto& paragraph : block.paragraphs)
                    for (const auto& run : paragraph.runs) {
                        if (run.character_range == 0) continue;
                        const ResolvedTextAttrs r = idml::proxy::resolve_text_attrs(
                            model, preferences, {story.part, paragraph.paragraph_range},
                            {story.part, run.character_range});
                        ++runs;
                        EXPECT_GT(r.point_size, 0);
                        EXPECT_TRUE(std::isfinite(r.kerning_value));
                        EXPECT_FALSE(r.fill_paint.empty());
                        EXPECT_TRUE(r.same_run_attrs(r) || r.tracking != r.tracking);
                    }
        });
    if (!any) GTEST_SKIP() << "no real IDML files here";
    EXPECT_GT(runs, 0u);
}

// Two threads resolving different stories of one warmed model give the sequential answers.
TEST(CharacterAttrsThreads, TwoThreadsMatchTheSequentialResults) {
    RunDoc a({"PointSize=\"9\" FillColor=\"Color/Red\" Underline=\"true\"", "RubyFlag=\"1\" RubyString=\"ka\""});
    a.model->warm_caches();
    const auto all = [&] {
        std::vector<ResolvedTextAttrs> out;
        for (int round = 0; round < 50; ++round)
            for (std::size_t i = 0; i < 2; ++i) out.push_back(a.run(i));
        return out;
    };
    const std::vector<ResolvedTextAttrs> sequential = all();
    std::vector<ResolvedTextAttrs> first, second;
    std::thread t1([&] { first = all(); });
    std::thread t2([&] { second = all(); });
    t1.join();
    t2.join();
    ASSERT_EQ(first.size(), sequential.size());
    for (std::size_t i = 0; i < sequential.size(); ++i) {
        EXPECT_TRUE(first[i].same_run_attrs(sequential[i]));
        EXPECT_TRUE(second[i].same_run_attrs(sequential[i]));
        EXPECT_EQ(first[i].fill_paint, sequential[i].fill_paint);
        EXPECT_EQ(second[i].annotation_attrs != nullptr, sequential[i].annotation_attrs != nullptr);
    }
}

TEST(CharacterAttrs, TextPreferencesOverTheirDefaults) {
    qv::test::modelfx::Doc plain;
    const idml::TextPreferences none = idml::read_text_preference(*plain.model);
    EXPECT_FALSE(none.present);
    EXPECT_DOUBLE_EQ(none.superscript_size, 58.3);
    EXPECT_EQ(none.add_pages, "EndOfStory");
    EXPECT_TRUE(none.smart_text_reflow);

    qv::test::modelfx::Doc d(fx::with(
        "Resources/Preferences.xml",
        fx::preferences("<TextPreference SuperscriptSize=\"70\" SmallCap=\"nan\" "
                        "TypographersQuotes=\"false\" ShowInvisibles=\"1\" AddPages=\"None\" "
                        "FutureThing=\"x\"/>\n")));
    const idml::TextPreferences p = idml::read_text_preference(*d.model);
    EXPECT_TRUE(p.present);
    EXPECT_EQ(p.superscript_size, 70);
    EXPECT_DOUBLE_EQ(p.small_cap, 70);  // not a number: the default stays
    EXPECT_FALSE(p.typographers_quotes);
    EXPECT_FALSE(p.show_invisibles);  // only "true" and "false" are read
    EXPECT_EQ(p.add_pages, "None");
    ASSERT_EQ(p.other_attributes.size(), 1u);
    EXPECT_EQ(p.other_attributes[0].first, "FutureThing");
}
