// Decoration paints and strokes: tints toward white, swatch paints, stroke style kinds, number
// lists, the column rule of a frame, paragraph rules and the underline of a run.
#include "text/story/decoration_paints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/idml/resources/resources_test_doc.h"
#include "text/story/paragraph_rules.h"

namespace fx = qv::test::modelfx;
using idml::proxy::CascadeHit;

namespace {

const char* kGraphic =
    "\t<Color Self=\"Color/Black\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 0\"/>\n"
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>\n"
    "\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n"
    "\t<DashedStrokeStyle Self=\"DashedStrokeStyle/D\" Name=\"D\" DashArray=\"4 2\"/>\n"
    "\t<DashedStrokeStyle Self=\"DashedStrokeStyle/E\" Name=\"E\" DashArray=\"\"/>\n"
    "\t<DottedStrokeStyle Self=\"DottedStrokeStyle/O\" Name=\"O\" DotArray=\"0,3\"/>\n"
    "\t<StripedStrokeStyle Self=\"StripedStrokeStyle/S2\" Name=\"S2\" StripeArray=\"0 30 70 100\"/>\n"
    "\t<StripedStrokeStyle Self=\"StripedStrokeStyle/S3\" Name=\"S3\" StripeArray=\"0 30 70\"/>\n"
    "\t<StrokeStyle Self=\"StrokeStyle/$ID/Solid\" Name=\"$ID/Solid\"/>\n"
    "\t<StrokeStyle Self=\"StrokeStyle/$ID/Wavy\" Name=\"$ID/Wavy\"/>\n";

std::string story_part() {
    return std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
           ">\n<Story Self=\"u1\">"
           "<ParagraphStyleRange Self=\"p\" RuleAboveColor=\"\" RuleAboveOverprint=\"1\" "
           "RuleBelowColor=\"Color/Red\" RuleBelowTint=\"50\" RuleBelowType=\"DashedStrokeStyle/D\" "
           "RuleBelowGapOverprint=\"true\" RuleBelowWidth=\"TextWidth\">"
           "<CharacterStyleRange Self=\"c\" Underline=\"false\" UnderlineColor=\"Color/Red\" "
           "UnderlineTint=\"50\" UnderlineOffset=\"2\" UnderlineWeight=\"0.5\" "
           "UnderlineType=\"DashedStrokeStyle/D\" UnderlineOverprint=\"1\">"
           "<Content>a</Content></CharacterStyleRange>"
           "<CharacterStyleRange Self=\"c2\" Underline=\"true\" UnderlineColor=\"Color/Red\" "
           "UnderlineTint=\"50\" UnderlineType=\"DashedStrokeStyle/D\" UnderlineOverprint=\"true\" "
           "UnderlineGapColor=\"Text Color\"><Content>b</Content></CharacterStyleRange>"
           "</ParagraphStyleRange></Story>\n</idPkg:Story>\n";
}

struct PaintDoc : fx::Doc {
    PaintDoc()
        : fx::Doc([] {
              auto parts = qv::test::resfx::parts_with_graphic(kGraphic);
              parts["Stories/Story_u1.xml"] = story_part();
              return parts;
          }()) {}
    idml::PartNodeRef ref(const std::string& self) { return model->find_self(self); }
};

}  // namespace

TEST(DecorationPaints, TintTowardWhite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* color;
        double tint;
        const char* out;
    } cases[] = {
        {"#ff0000", 50, "#ff8080"},  {"#ff0000", 0, "#ffffff"},  {"#ff0000", 100, "#ff0000"},
        {"#ff0000", -1, "#ff0000"},  {"#ff0000", 150, "#ff0000"}, {"red", 50, "red"},
        {"#000000", 25, "#bfbfbf"},  {"#102030", 10, "#e7e9ea"},  {"#ABCDEF", 99.9, "#abcdef"},
        {"#ff0000", nan, "#ff0000"}, {"#ff0000", inf, "#ff0000"}, {"#ff0000", -inf, "#ff0000"},
        {"#gg0000", 50, "#gg0000"},  {"#ff00000", 50, "#ff00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.color) + " at " + std::to_string(c.tint));
        EXPECT_EQ(idml::proxy::tint_color_text(c.color, c.tint), c.out);
    }
}

TEST(DecorationPaints, NumberListsSkipBadTokensAndSplitOnCommas) {
    using V = std::vector<double>;
    EXPECT_EQ(idml::proxy::parse_number_list("4, 2 ,x,\t1.5\r\n"), (V{4, 2, 1.5}));
    EXPECT_EQ(idml::proxy::parse_number_list(""), V{});
    EXPECT_EQ(idml::proxy::parse_number_list(" ,, "), V{});
    EXPECT_EQ(idml::proxy::parse_number_list("nan 1 inf 1e999 -2"), (V{1, -2}));
}

TEST(DecorationPaints, SwatchPaintsAndStrokeKinds) {
    PaintDoc d;
    idml::DocModel& m = *d.model;
    EXPECT_EQ(idml::proxy::swatch_paint(m, "", 50), "");
    EXPECT_EQ(idml::proxy::swatch_paint(m, "Text Color", 50), "");
    EXPECT_EQ(idml::proxy::swatch_paint(m, "Swatch/None", -1), "none");
    EXPECT_EQ(idml::proxy::swatch_paint(m, "Color/Nowhere", -1), "none");
    EXPECT_EQ(idml::proxy::swatch_paint(m, "Color/Red", -1), "#ff0000");
    EXPECT_EQ(idml::proxy::swatch_paint(m, "Color/Red", 50), "#ff8080");

    const struct {
        const char* ref;
        std::int32_t kind;
        std::vector<double> pattern;
    } cases[] = {
        {"", 0, {}},
        {"DashedStrokeStyle/D", 1, {4, 2}},
        {"DashedStrokeStyle/E", 0, {}},
        {"DottedStrokeStyle/O", 1, {0, 3}},
        {"StripedStrokeStyle/S2", 2, {0, 30, 70, 100}},
        {"StripedStrokeStyle/S3", 0, {}},
        {"StrokeStyle/$ID/Solid", 0, {}},
        {"StrokeStyle/$ID/Wavy", 3, {}},
        // Not in the document: a reference naming Solid is solid, anything else the caller's.
        {"StrokeStyle/$ID/Solid Other", 0, {}},
        {"Solid", 0, {}},
        {"Soli", 3, {}},
        {"StrokeStyle/$ID/Japanese Dots", 3, {}},
        {"n", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        std::vector<double> pattern = {9};
        EXPECT_EQ(m.stroke_style_kind(c.ref, pattern), c.kind);
        EXPECT_EQ(pattern, c.pattern);
    }
}

TEST(DecorationPaints, ColumnRuleFallsBackToBlackAndSolid) {
    PaintDoc d;
    idml::TextFrameOptions options;
    idml::proxy::ColumnRuleAttrs plain = idml::proxy::column_rule_attrs(*d.model, options);
    EXPECT_EQ(plain.color, "Color/Black");
    EXPECT_EQ(plain.paint, "#000000");
    EXPECT_EQ(plain.type, "StrokeStyle/$ID/Solid");
    EXPECT_EQ(plain.stroke_kind, 0);
    EXPECT_TRUE(plain.inset_chain);

    options.column_rule_override = true;
    options.column_rule_stroke_color = "Text Color";
    options.column_rule_stroke_type = "DashedStrokeStyle/D";
    options.column_rule_stroke_width = 2;
    const idml::proxy::ColumnRuleAttrs rule = idml::proxy::column_rule_attrs(*d.model, options);
    EXPECT_TRUE(rule.on);
    EXPECT_EQ(rule.paint, "#000000");
    EXPECT_EQ(rule.stroke_kind, 1);
    EXPECT_EQ(rule.dash, (std::vector<double>{4, 2}));
    EXPECT_EQ(rule.width, 2);

    options.column_rule_stroke_color = "Color/Red";
    options.column_rule_stroke_tint = 50;
    EXPECT_EQ(idml::proxy::column_rule_attrs(*d.model, options).paint, "#ff8080");
}

TEST(ParagraphRules, DefaultsAndTheirReadingRules) {
    PaintDoc d;
    const idml::proxy::ParaAttrContext context{d.model.get(), d.ref("p"), {}, {}};
    idml::proxy::ParagraphRule above;
    idml::proxy::read_paragraph_rule(context, above, "RuleAbove");
    // An empty colour keeps "Text Color"; "1" counts as true for a paragraph rule's overprint.
    EXPECT_EQ(above.color, "Text Color");
    EXPECT_EQ(above.paint, "");
    EXPECT_EQ(above.line_weight, 1);
    EXPECT_EQ(above.gap_paint, "none");
    EXPECT_EQ(above.type, "StrokeStyle/$ID/Solid");
    EXPECT_EQ(above.width, "ColumnWidth");
    EXPECT_TRUE(above.overprint);
    EXPECT_FALSE(above.gap_overprint);
    EXPECT_FALSE(above.on);

    idml::proxy::ParagraphRule below;
    idml::proxy::read_paragraph_rule(context, below, "RuleBelow");
    EXPECT_EQ(below.paint, "#ff8080");
    EXPECT_EQ(below.tint, 50);
    EXPECT_EQ(below.stroke_kind, 1);
    EXPECT_EQ(below.dash, (std::vector<double>{4, 2}));
    EXPECT_EQ(below.width, "TextWidth");
    EXPECT_TRUE(below.gap_overprint);
    EXPECT_FALSE(below.overprint);

    const idml::proxy::ParagraphBorder border;
    EXPECT_EQ(border.color, "Color/Black");
    EXPECT_EQ(border.line_weights[3], 1.0);
    EXPECT_TRUE(border.merge_consecutive);
}

TEST(ParagraphRules, UnderlineOffCopiesButDoesNotPaint) {
    PaintDoc d;
    const std::vector<std::string> names = {
        "Underline",     "UnderlineColor",  "UnderlineTint",      "UnderlineGapColor",
        "UnderlineGapTint", "UnderlineOffset", "UnderlineWeight", "UnderlineType",
        "UnderlineOverprint", "UnderlineGapOverprint"};
    const auto fill = [&](const char* range) {
        const std::vector<CascadeHit> v =
            idml::proxy::resolve_attrs(*d.model, d.ref("p"), d.ref(range), names);
        idml::proxy::TextRuleAttrs rule;
        idml::proxy::fill_text_rule(v, *d.model, rule, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        return rule;
    };
    const idml::proxy::TextRuleAttrs off = fill("c");
    EXPECT_FALSE(off.on);
    EXPECT_EQ(off.color, "Color/Red");
    EXPECT_EQ(off.tint, 50);
    EXPECT_EQ(off.offset, 2);
    EXPECT_EQ(off.weight, 0.5);
    EXPECT_EQ(off.type, "DashedStrokeStyle/D");
    EXPECT_FALSE(off.overprint);  // "1" is not "true" for a run's stroke
    EXPECT_EQ(off.paint, "");
    EXPECT_EQ(off.stroke_kind, 0);
    EXPECT_TRUE(off.dash.empty());

    const idml::proxy::TextRuleAttrs on = fill("c2");
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.paint, "#ff8080");
    EXPECT_EQ(on.gap_paint, "none");  // the text colour is no gap paint
    EXPECT_EQ(on.offset, -9999);
    EXPECT_TRUE(on.overprint);
    EXPECT_EQ(on.stroke_kind, 1);
}
