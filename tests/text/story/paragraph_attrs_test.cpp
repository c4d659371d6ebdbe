// Paragraph composition settings: the leading rules with AutoLeading, span columns, shading
// corners, the reading rules of switches and integers, decoration equality with NaN, a real
// paragraph checked by hand against its XML, and every paragraph of the real documents.
#include "text/story/paragraph_attrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "idml/package/package_scene.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/support/temp_dir.h"
#include "tests/text/story/real_byline.h"
#include "tests/text/story/real_stories.h"
#include "tests/text/story/real_story.h"
#include "text/story/cjk_list_attrs.h"
#include "text/story/flat_blocks.h"

namespace fx = qv::test::modelfx;
using idml::proxy::ResolvedParaAttrs;

namespace {

std::string styles_part() {
    return std::string(fx::kDecl) + "<idPkg:Styles " + fx::kNs +
           ">\n<RootCharacterStyleGroup><CharacterStyle Self=\"CharacterStyle/Lead\" "
           "Name=\"Lead\" Leading=\"16\"/></RootCharacterStyleGroup><RootParagraphStyleGroup>"
           "<ParagraphStyle Self=\"ParagraphStyle/Auto\" Name=\"Auto\" Leading=\"Auto\" "
           "Hyphenation=\"false\"/></RootParagraphStyleGroup>\n</idPkg:Styles>\n";
}

// Each paragraph: Self p<n> with the given attributes and one character range c<n>.
std::string story_part(const std::vector<std::pair<std::string, std::string>>& paras) {
    std::string body;
    int n = 0;
    for (const auto& [para_attrs, char_attrs] : paras) {
        const std::string i = std::to_string(n++);
        body += "<ParagraphStyleRange Self=\"p" + i + "\" " + para_attrs +
                "><CharacterStyleRange Self=\"c" + i + "\" " + char_attrs +
                "><Content>x</Content></CharacterStyleRange></ParagraphStyleRange>";
    }
    return std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + ">\n<Story Self=\"u1\">" + body +
           "</Story>\n</idPkg:Story>\n";
}

struct ParaDoc : fx::Doc {
    explicit ParaDoc(const std::vector<std::pair<std::string, std::string>>& paras)
        : fx::Doc(fx::with(fx::with("Resources/Styles.xml", styles_part()), "Stories/Story_u1.xml",
                           story_part(paras))) {}
    ResolvedParaAttrs para(int i, double size = 10) {
        const std::string n = std::to_string(i);
        return idml::proxy::resolve_para_attrs(*model, model->find_self("p" + n),
                                               model->find_self("c" + n), size);
    }
};

}  // namespace

TEST(ParagraphAttrs, LeadingRules) {
    const struct {
        const char* para;
        const char* chars;
        double size;
        bool automatic;
        double leading;
    } cases[] = {
        {"AppliedParagraphStyle=\"ParagraphStyle/Auto\" Leading=\"12\"", "Leading=\"14\"", 10, false, 14},
        {"AppliedParagraphStyle=\"ParagraphStyle/Auto\"", "AppliedCharacterStyle=\"CharacterStyle/Lead\"", 10, false, 16},
        {"Leading=\"Auto\" AutoLeading=\"120\"", "", 10, true, 0},
        {"Leading=\"Auto\" AutoLeading=\"150\"", "", 10, false, 15},
        {"AutoLeading=\"130\"", "", 11, false, 14.3},
        {"Leading=\"0\"", "", 10, true, 0},
        {"Leading=\"-4\"", "", 10, true, 0},
        {"Leading=\"nan\" AutoLeading=\"150\"", "", 10, true, 0},
        {"Leading=\"x\"", "", 10, true, 0},
        {"AutoLeading=\"-5\"", "", 10, true, 0},
        {"AutoLeading=\"inf\"", "", 10, true, 0},
        {"AutoLeading=\"1e308\"", "", 1e308, true, 0},
    };
    std::vector<std::pair<std::string, std::string>> paras;
    for (const auto& c : cases) paras.emplace_back(c.para, c.chars);
    ParaDoc d(paras);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].para) + " | " + cases[i].chars);
        const ResolvedParaAttrs r = d.para(static_cast<int>(i), cases[i].size);
        EXPECT_EQ(r.auto_leading, cases[i].automatic);
        EXPECT_DOUBLE_EQ(r.leading, cases[i].leading);
    }
}

TEST(ParagraphAttrs, ReadingRulesSpanColumnsAndShading) {
    ParaDoc d({
        {"SpanSplitColumnCount=\"All\" SpanColumnType=\"SpanColumns\" "
         "SpanColumnMinSpaceBefore=\"-1\" SpanColumnMinSpaceAfter=\"nan\"", ""},
        {"SpanSplitColumnCount=\"41\" SpanColumnType=\"SplitColumns\" "
         "SplitColumnInsideGutter=\"-2\" SplitColumnOutsideGutter=\"3\"", ""},
        {"SpanSplitColumnCount=\"2.9\" SpanColumnType=\"Bogus\" SplitColumnInsideGutter=\"-2\"", ""},
        {"ParagraphShadingOn=\"false\" ParagraphShadingTint=\"50\" ParagraphShadingColor=\"Color/X\"", ""},
        {"ParagraphShadingOn=\"1\" ParagraphShadingTopLeftCornerOption=\"RoundedCorner\" "
         "ParagraphShadingTopLeftCornerRadius=\"8\" ParagraphShadingTopRightCornerOption=\"None\" "
         "ParagraphShadingTopRightCornerRadius=\"8\" ParagraphShadingBottomLeftCornerRadius=\"8\" "
         "ParagraphShadingColor=\"Swatch/None\"", ""},
        {"HyphenateCapitalizedWords=\"\" HyphenateLastWord=\"yes\" Hyphenation=\"1\" "
         "KeepFirstLines=\"1e12\" DropCapLines=\"4e9\" KeepLastLines=\"-1e30\" "
         "KeepWithNext=\"nan\" StartParagraph=\"NextPage\" BalanceRaggedLines=\"NoBalancing\" "
         "ParagraphKashidaWidth=\"-3\" ParagraphDirection=\"RightToLeftDirection\"", ""},
        {"StartParagraph=\"Anywhere\" SingleWordJustification=\"CenterAlign\" "
         "BalanceRaggedLines=\"FullyBalanced\" GridAlignment=\"alignbaseline\" "
         "ParagraphBorderOn=\"true\" ParagraphBorderType=\"StrokeStyle/$ID/Wavy\" "
         "MergeConsecutiveParaBorders=\"\" ParagraphBorderTopLeftCornerOption=\"Fancy\" "
         "ParagraphBorderTopLeftCornerRadius=\"4\"", ""},
    });
    const ResolvedParaAttrs span = d.para(0);
    EXPECT_EQ(span.span_column_type, 1);
    EXPECT_EQ(span.span_split_column_count, 0);
    EXPECT_EQ(span.span_min_space_before, 0);
    EXPECT_EQ(span.span_min_space_after, 0);
    const ResolvedParaAttrs split = d.para(1);
    EXPECT_EQ(split.span_column_type, 2);
    EXPECT_EQ(split.span_split_column_count, 0);
    EXPECT_EQ(split.split_inside_gutter, 6);
    EXPECT_EQ(split.split_outside_gutter, 3);
    const ResolvedParaAttrs single = d.para(2);
    EXPECT_EQ(single.span_column_type, 0);
    EXPECT_EQ(single.span_split_column_count, 2);
    EXPECT_EQ(single.split_inside_gutter, 6);  // not read for a single column

    const ResolvedParaAttrs off = d.para(3);
    EXPECT_FALSE(off.shading_on);
    EXPECT_EQ(off.shading_tint, 20);
    EXPECT_EQ(off.shading_color, "Color/Black");
    EXPECT_EQ(off.shading_paint, "");
    const ResolvedParaAttrs on = d.para(4);
    EXPECT_TRUE(on.shading_on);
    EXPECT_EQ(on.shading_top_left_radius, 8);
    EXPECT_EQ(on.shading_top_right_radius, 0);
    EXPECT_EQ(on.shading_bottom_left_radius, 0);  // no option given
    EXPECT_EQ(on.shading_paint, "none");

    const ResolvedParaAttrs rules = d.para(5);
    EXPECT_TRUE(rules.hyphenate_capitalized_words);  // empty counts as not given
    EXPECT_FALSE(rules.hyphenate_last_word);
    EXPECT_TRUE(rules.hyphenation);
    EXPECT_EQ(rules.keep_first_lines, 2147483647);
    EXPECT_EQ(rules.drop_cap_lines, 2147483647);
    EXPECT_EQ(rules.keep_last_lines, -2147483647 - 1);
    EXPECT_EQ(rules.keep_with_next, 0);
    EXPECT_TRUE(rules.breaks_before);
    EXPECT_FALSE(rules.balance_ragged_lines);
    EXPECT_EQ(rules.kashida_width, 0);
    EXPECT_TRUE(rules.is_right_to_left());
    EXPECT_EQ(rules.single_word_justification, "j");  // the built-in FullyJustified

    const ResolvedParaAttrs other = d.para(6);
    EXPECT_FALSE(other.breaks_before);
    EXPECT_EQ(other.single_word_justification, "c");
    EXPECT_TRUE(other.balance_ragged_lines);
    EXPECT_EQ(other.grid_alignment, 0);
    EXPECT_TRUE(other.border.on);
    EXPECT_EQ(other.border.stroke_kind, 3);
    EXPECT_TRUE(other.border.merge_consecutive);
    EXPECT_EQ(other.border.corner_radii[0], 4);
    EXPECT_EQ(other.border.paint, "none");  // Color/Black is not in this document
}

TEST(ParagraphAttrs, SpanColumnCodesAndDecorationEquality) {
    std::int32_t code = 7;
    EXPECT_TRUE(idml::proxy::span_column_code("SplitColumns", code));
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(idml::proxy::span_column_code("splitcolumns", code));
    EXPECT_EQ(code, 2);

    ResolvedParaAttrs a;
    ResolvedParaAttrs b;
    EXPECT_TRUE(a.same_decorations(b));
    a.rule_above.tint = std::numeric_limits<double>::quiet_NaN();
    b.rule_above.tint = a.rule_above.tint;
    EXPECT_FALSE(a.same_decorations(b));
    a = b = {};
    a.border.dash = {4, 2};
    EXPECT_FALSE(a.same_decorations(b));
    a = b = {};
    a.shading_bottom_right_radius = 1;
    EXPECT_FALSE(a.same_decorations(b));
}

// Story u305 of the dimelords example: style "Naviga:Standard:byline-BYL byline", values read
// off Resources/Styles.xml by hand.
TEST(ParagraphAttrs, RealBylineParagraph) {
    qv::test::RealByline d;
    if (!d.open()) GTEST_SKIP() << "no real IDML files here";
    ASSERT_TRUE(d.model);
    const ResolvedParaAttrs r = idml::proxy::resolve_para_attrs(*d.model, d.paragraph, d.run, 9);
    EXPECT_FALSE(r.auto_leading);
    EXPECT_DOUBLE_EQ(r.leading, 11.4);
    EXPECT_DOUBLE_EQ(r.space_before, 5.669);
    EXPECT_EQ(r.minimum_word_spacing, 90);
    EXPECT_EQ(r.desired_word_spacing, 100);
    EXPECT_EQ(r.maximum_word_spacing, 110.00000000000001);
    EXPECT_EQ(r.minimum_glyph_scaling, 97);
    EXPECT_EQ(r.desired_glyph_scaling, 100);
    EXPECT_EQ(r.maximum_glyph_scaling, 103);
    EXPECT_EQ(r.hyphenate_words_longer_than, 6);
    EXPECT_EQ(r.hyphenate_after_first, 3);
    EXPECT_EQ(r.hyphenate_before_last, 3);
    EXPECT_EQ(r.hyphenate_ladder_limit, 2);
    EXPECT_FALSE(r.hyphenate_across_columns);
    EXPECT_EQ(r.grid_alignment, 1);
    EXPECT_EQ(r.composer, "HL Single");
    EXPECT_EQ(r.cjk.KinsokuSet, "HardKinsoku");
    EXPECT_EQ(r.cjk.Mojikumi, "LineEndAllOneHalfEmEnum");
    EXPECT_EQ(r.list.BulletCharacterType, "GlyphWithFont");
    EXPECT_EQ(r.list.BulletCharacterValue, 503);
    EXPECT_EQ(r.list.BulletsFont, "Minion Pro");
    EXPECT_EQ(r.list.BulletsTextAfter, " ");
    // The style's one GREP style: the "epost" character style on every line after the first.
    ASSERT_TRUE(r.style_lists.has_grep);
    ASSERT_EQ(r.style_lists.grep.size(), 1u);
    EXPECT_EQ(r.style_lists.grep[0].expression, "\\n.+");
    EXPECT_EQ(r.style_lists.grep[0].character_style, "CharacterStyle/Naviga%3abyline-BYL epost");
    EXPECT_TRUE(r.invalid_grep_expressions.empty());
}

TEST(ParagraphAttrs, EveryRealParagraphResolves) {
    std::size_t paragraphs = 0;
    const bool any = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            idml::StoryLedger ledger;
            for (const auto& block : idml::proxy::text_detail::flatten_blocks(node, ledger)) {
                for (const auto& paragraph : block.paragraphs) {
                    const idml::PartNodeRef first =
                        paragraph.runs.empty()
                            ? idml::PartNodeRef{}
                            : idml::PartNodeRef{story.part, paragraph.runs[0].character_range};
                    const ResolvedParaAttrs r = idml::proxy::resolve_para_attrs(
                        model, {story.part, paragraph.paragraph_range}, first, 12);
                    ++paragraphs;
                    EXPECT_TRUE(r.hyphenation_resolved);
                    EXPECT_TRUE(std::isfinite(r.leading));
                    EXPECT_GE(r.list.NumberingLevel, 1);
                    EXPECT_LE(r.list.NumberingLevel, 9);
                    for (std::size_t i = 1; i < r.tab_stops.size(); ++i)
                        EXPECT_LT(r.tab_stops[i - 1].position, r.tab_stops[i].position);
                }
            }
        });
    if (!any) GTEST_SKIP() << "no real IDML files here";
    EXPECT_GT(paragraphs, 0u);
}

// The transpect test document, story u396: a numbered paragraph that restarts its numbering,
// and a paragraph with one tab stop of its own, both read off the story XML by hand.
TEST(ParagraphAttrs, RealListAndTabParagraphs) {
    qv::test::RealStory real;
    if (!real.open("transpect__idml2xml__testdokument.idml", "u396"))
        GTEST_SKIP() << "no real IDML files here";
    idml::DocModel& model = *real.model;
    bool saw_list = false;
    bool saw_tabs = false;
    for (const idml::PartNodeRef& ref : real.paragraphs) {
        const svgscene::Node* element = model.resolve(ref);
        if (!element) continue;
        if (!saw_list && element->attr("BulletsAndNumberingListType") == "NumberedList" &&
            element->attr("NumberingContinue") == "false") {
            saw_list = true;
            const ResolvedParaAttrs r = idml::proxy::resolve_para_attrs(model, ref, {}, 12);
            EXPECT_EQ(r.list.BulletsAndNumberingListType, "NumberedList");
            EXPECT_FALSE(r.list.NumberingContinue);
            EXPECT_EQ(r.left_indent, 18);
            EXPECT_EQ(r.first_line_indent, -18);
        }
        const svgscene::Node* props = nullptr;
        for (const svgscene::Node& c : element->children)
            if (c.is_element() && svgscene::local_name(c.name) == "Properties") props = &c;
        bool own_tabs = false;
        if (props)
            for (const svgscene::Node& c : props->children)
                own_tabs = own_tabs || (c.is_element() && svgscene::local_name(c.name) == "TabList");
        if (!saw_tabs && own_tabs) {
            saw_tabs = true;
            const ResolvedParaAttrs r = idml::proxy::resolve_para_attrs(model, ref, {}, 12);
            EXPECT_EQ(r.tab_stops, (std::vector<idml::proxy::TabStop>{{25, 0, ".", ""}}));
        }
    }
    EXPECT_TRUE(saw_list);
    EXPECT_TRUE(saw_tabs);
}

namespace {

std::string grep_item(const std::string& style, const std::string& expression) {
    return "<ListItem type=\"record\"><AppliedCharacterStyle type=\"object\">" + style +
           "</AppliedCharacterStyle><GrepExpression type=\"string\">" + expression +
           "</GrepExpression></ListItem>";
}
std::string nested_item(const std::string& style) {
    return "<ListItem type=\"record\"><AppliedCharacterStyle type=\"object\">" + style +
           "</AppliedCharacterStyle><Delimiter type=\"string\">:</Delimiter></ListItem>";
}
std::string line_item(const std::string& style) {
    return "<ListItem type=\"record\"><AppliedCharacterStyle type=\"object\">" + style +
           "</AppliedCharacterStyle><LineCount type=\"long\">2</LineCount></ListItem>";
}

}  // namespace

// Style lists come from the paragraph range first, then from its style's Based On chain, each
// list from the first element that declares it (an empty declared list included).
TEST(ParagraphAttrs, StyleListsAlongTheStyleChainAndTheGrepCheck) {
    const std::string styles =
        std::string(fx::kDecl) + "<idPkg:Styles " + fx::kNs + "><RootParagraphStyleGroup>"
        "<ParagraphStyle Self=\"ParagraphStyle/Top\" Name=\"Top\"><Properties>"
        "<BasedOn type=\"object\">ParagraphStyle/Base</BasedOn><AllGREPStyles type=\"list\">" +
        grep_item("CharacterStyle/A", "a+") + grep_item("CharacterStyle/B", "(") +
        grep_item("CharacterStyle/C", "") + grep_item("CharacterStyle/D", "[z") +
        "</AllGREPStyles><AllLineStyles type=\"list\"/></Properties></ParagraphStyle>"
        "<ParagraphStyle Self=\"ParagraphStyle/Base\" Name=\"Base\"><Properties>"
        "<AllNestedStyles type=\"list\">" + nested_item("CharacterStyle/BaseNested") +
        "</AllNestedStyles><AllLineStyles type=\"list\">" + line_item("CharacterStyle/BaseLine") +
        "</AllLineStyles><AllGREPStyles type=\"list\">" + grep_item("CharacterStyle/X", "x") +
        "</AllGREPStyles></Properties></ParagraphStyle>"
        "</RootParagraphStyleGroup></idPkg:Styles>\n";
    const std::string story =
        std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + "><Story Self=\"u1\">"
        "<ParagraphStyleRange Self=\"p0\" AppliedParagraphStyle=\"ParagraphStyle/Top\">"
        "<Properties><AllNestedStyles type=\"list\">" + nested_item("CharacterStyle/Own") +
        "</AllNestedStyles></Properties><Content>a</Content></ParagraphStyleRange>"
        "<ParagraphStyleRange Self=\"p1\" AppliedParagraphStyle=\"ParagraphStyle/Base\">"
        "<Content>b</Content></ParagraphStyleRange>"
        "<ParagraphStyleRange Self=\"p2\"><Content>c</Content></ParagraphStyleRange>"
        "</Story></idPkg:Story>\n";
    fx::Doc d(fx::with(fx::with("Resources/Styles.xml", styles), "Stories/Story_u1.xml", story));
    const auto para = [&](const char* self) {
        return idml::proxy::resolve_para_attrs(*d.model, d.model->find_self(self), {}, 12);
    };

    const ResolvedParaAttrs top = para("p0");
    ASSERT_EQ(top.style_lists.nested.size(), 1u);
    EXPECT_EQ(top.style_lists.nested[0].character_style, "CharacterStyle/Own");
    ASSERT_EQ(top.style_lists.grep.size(), 4u);
    EXPECT_EQ(top.style_lists.grep[0].expression, "a+");
    EXPECT_TRUE(top.style_lists.has_line);
    EXPECT_TRUE(top.style_lists.line.empty());  // Top's empty list hides Base's
    EXPECT_EQ(top.invalid_grep_expressions, (std::vector<std::string>{"(", "[z"}));

    const ResolvedParaAttrs base = para("p1");
    ASSERT_EQ(base.style_lists.nested.size(), 1u);
    EXPECT_EQ(base.style_lists.nested[0].character_style, "CharacterStyle/BaseNested");
    ASSERT_EQ(base.style_lists.line.size(), 1u);
    EXPECT_EQ(base.style_lists.line[0].line_count, 2);
    EXPECT_EQ(base.style_lists.grep, (std::vector<idml::proxy::GrepStyle>{{"CharacterStyle/X", "x"}}));
    EXPECT_TRUE(base.invalid_grep_expressions.empty());

    EXPECT_EQ(para("p2").style_lists, idml::proxy::ParagraphStyleLists{});
    EXPECT_EQ(idml::proxy::resolve_para_attrs(*d.model, {}, {}, 12).style_lists,
              idml::proxy::ParagraphStyleLists{});
}
