// Bullets-and-numbering settings (clamps, vocabularies, bullet fonts, BulletChar) and paragraph
// tab stops (sorting with duplicates, lookup levels, reading rules, composer conversion).
#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"
#include "text/story/list_attrs.h"
#include "text/story/tab_stops.h"

namespace fx = qv::test::modelfx;
using idml::proxy::TabStop;

namespace {

std::string list_item(const std::string& inner) { return "<ListItem type=\"record\">" + inner + "</ListItem>"; }
std::string pos(const std::string& p) { return "<Position type=\"unit\">" + p + "</Position>"; }

std::string styles_part() {
    const auto style = [](const std::string& self, const std::string& props) {
        return "<ParagraphStyle Self=\"" + self + "\" Name=\"" + self + "\"><Properties>" + props +
               "</Properties></ParagraphStyle>";
    };
    return std::string(fx::kDecl) + "<idPkg:Styles " + fx::kNs + ">\n<RootParagraphStyleGroup>" +
           style("ParagraphStyle/Base",
                 "<TabList type=\"list\">" + list_item(pos("10")) + "</TabList>"
                 "<BulletChar BulletCharacterType=\"Unicode\" BulletCharacterValue=\" 9632 \"/>") +
           style("ParagraphStyle/Empty",
                 "<BasedOn type=\"object\">ParagraphStyle/Base</BasedOn><TabList type=\"list\"/>") +
           style("ParagraphStyle/Child", "<BasedOn type=\"object\">ParagraphStyle/Base</BasedOn>") +
           "</RootParagraphStyleGroup>\n</idPkg:Styles>\n";
}

std::string para(const std::string& self, const std::string& attrs, const std::string& props = "") {
    return "<ParagraphStyleRange Self=\"" + self + "\" " + attrs + "><Properties>" + props +
           "</Properties><CharacterStyleRange><Content>x</Content></CharacterStyleRange>"
           "</ParagraphStyleRange>";
}

struct ListDoc : fx::Doc {
    ListDoc()
        : fx::Doc(fx::with(
              fx::with("Resources/Styles.xml", styles_part()), "Stories/Story_u1.xml",
              std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + ">\n<Story Self=\"u1\">" +
                  para("plain", "") +
                  para("q1", "BulletsAndNumberingListType=\"Bullets\" NumberingLevel=\"12\" "
                             "NumberingStartAt=\"1e12\" BulletsFont=\"$ID/Nothing\" "
                             "BulletsFontStyle=\" Bold \" NumberingContinue=\"0\" "
                             "NumberingApplyRestartPolicy=\"\" BulletsAlignment=\"Middle\" "
                             "NumberingExpression=\"\" AppliedParagraphStyle=\"ParagraphStyle/Child\"",
                       "<NumberingRestartPolicies RestartPolicy=\"RangeOfLevels\" LowerLevel=\"2\" "
                       "UpperLevel=\"4x\"/>") +
                  para("q2", "BulletsAndNumberingListType=\"NumberedList\" NumberingLevel=\"0\" "
                             "NumberingStartAt=\"nan\" BulletsFont=\"Nothing\"") +
                  para("q3", "NumberingLevel=\"3.7\" NumberingStartAt=\"-1e30\" "
                             "BulletsFont=\" Arial \" AppliedParagraphStyle=\"ParagraphStyle/Empty\"") +
                  para("t1", "",
                       "<TabList type=\"list\">" + list_item(pos("72") + "<Leader>.</Leader>") +
                           list_item(pos("36") + "<Alignment type=\"enumeration\">Right</Alignment>") +
                           list_item(pos("72") + "<AlignmentCharacter>$ID/:</AlignmentCharacter>") +
                           list_item("<Alignment>Center</Alignment>") + list_item(pos("abc")) +
                           list_item(pos("nan")) + list_item(pos("inf")) +
                           list_item(pos("5") + "<Alignment>Decimal</Alignment>"
                                           "<AlignmentCharacter>$ID/</AlignmentCharacter>"
                                           "<Leader>$ID/</Leader>") +
                           list_item(pos("-2") + "<AlignmentCharacter>,</AlignmentCharacter>") +
                           "</TabList>") +
                  "</Story>\n</idPkg:Story>\n")) {}
    idml::PartNodeRef ref(const std::string& self) { return model->find_self(self); }
};

}  // namespace

TEST(ListAttrs, ClampsVocabulariesAndProperties) {
    ListDoc d;
    const idml::proxy::ListAttrs plain = idml::proxy::resolve_list_attrs(*d.model, d.ref("plain"));
    EXPECT_EQ(plain.BulletsAndNumberingListType, "NoList");
    EXPECT_EQ(plain.NumberingExpression, "^#.^t");
    EXPECT_EQ(plain.BulletsTextAfter, "^t");
    EXPECT_EQ(plain.NumberingLevel, 1);
    EXPECT_EQ(plain.NumberingStartAt, 1);
    EXPECT_EQ(plain.BulletCharacterValue, 8226);

    const idml::proxy::ListAttrs q1 = idml::proxy::resolve_list_attrs(*d.model, d.ref("q1"));
    EXPECT_EQ(q1.BulletsAndNumberingListType, "NoList");
    EXPECT_EQ(q1.NumberingLevel, 9);
    EXPECT_EQ(q1.NumberingStartAt, 2147483647);
    EXPECT_EQ(q1.BulletsFont, "Nothing");
    EXPECT_EQ(q1.BulletsFontStyle, "Bold");
    EXPECT_FALSE(q1.NumberingContinue);
    EXPECT_TRUE(q1.NumberingApplyRestartPolicy);  // empty counts as not given
    EXPECT_EQ(q1.BulletsAlignment, "LeftAlign");
    EXPECT_EQ(q1.NumberingExpression, "");  // an empty value empties the expression
    // BulletChar from the style chain: the value counts, the unknown type does not.
    EXPECT_EQ(q1.BulletCharacterValue, 9632);
    EXPECT_EQ(q1.BulletCharacterType, "UnicodeOnly");
    EXPECT_EQ(q1.RestartPolicy, "RangeOfLevels");
    EXPECT_EQ(q1.LowerLevel, 2);
    EXPECT_EQ(q1.UpperLevel, 4);

    const idml::proxy::ListAttrs q2 = idml::proxy::resolve_list_attrs(*d.model, d.ref("q2"));
    EXPECT_EQ(q2.BulletsAndNumberingListType, "NumberedList");
    EXPECT_EQ(q2.NumberingLevel, 1);
    EXPECT_EQ(q2.NumberingStartAt, 1);
    EXPECT_EQ(q2.BulletsFont, "");
    const idml::proxy::ListAttrs q3 = idml::proxy::resolve_list_attrs(*d.model, d.ref("q3"));
    EXPECT_EQ(q3.NumberingLevel, 3);
    EXPECT_EQ(q3.NumberingStartAt, -2147483647 - 1);
    EXPECT_EQ(q3.BulletsFont, "Arial");

    std::vector<std::pair<std::string, std::string>> pairs;
    std::string failure;
    ASSERT_TRUE(idml::proxy::list_attrs_pairs(idml::proxy::list_attrs_text(q1), pairs, failure))
        << failure;
    EXPECT_EQ(pairs.front().first, "BulletsAndNumberingListType");
    EXPECT_FALSE(idml::proxy::list_attrs_pairs("NumberingLevel=2;NoSuchKey=1", pairs, failure));
    EXPECT_TRUE(pairs.empty());
}

TEST(TabStops, SortedOnePerPositionLastWins) {
    ListDoc d;
    const idml::proxy::TabListHit hit = idml::proxy::paragraph_tab_list(*d.model, d.ref("t1"));
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.source, 4);
    EXPECT_EQ(hit.source_name, "ParagraphStyleRange");
    const std::vector<TabStop> expected = {
        {-2, 0, ",", ""}, {5, 0, ".", ""}, {36, 2, ".", ""}, {72, 0, ":", ""}};
    EXPECT_EQ(hit.stops, expected);
}

TEST(TabStops, LookupLevelsAndEmptyListsHide) {
    ListDoc d;
    const idml::proxy::TabListHit child = idml::proxy::paragraph_tab_list(*d.model, d.ref("q1"));
    EXPECT_TRUE(child.found);
    EXPECT_EQ(child.source, 5);
    EXPECT_EQ(child.source_name, "ParagraphStyle/Base");
    ASSERT_EQ(child.stops.size(), 1u);
    EXPECT_EQ(child.stops[0].position, 10);

    const idml::proxy::TabListHit empty = idml::proxy::paragraph_tab_list(*d.model, d.ref("q3"));
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.source, 5);
    EXPECT_EQ(empty.source_name, "ParagraphStyle/Empty");
    EXPECT_TRUE(empty.stops.empty());

    const idml::proxy::TabListHit none = idml::proxy::paragraph_tab_list(*d.model, d.ref("plain"));
    EXPECT_FALSE(none.found);
}

TEST(TabStops, AlignmentWordsAndComposerStops) {
    std::int32_t code = 9;
    for (const char* w : {"LeftAlign", "Left"}) EXPECT_TRUE(idml::proxy::tab_alignment_code(w, code) && code == 0);
    EXPECT_TRUE(idml::proxy::tab_alignment_code("Character", code));
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(idml::proxy::tab_alignment_code("Decimal", code));
    EXPECT_EQ(code, 3);
    EXPECT_EQ(idml::proxy::tab_alignment_name(1), "CenterAlign");
    EXPECT_EQ(idml::proxy::tab_alignment_name(7), "LeftAlign");
    EXPECT_EQ(idml::proxy::area_tab_stop({12, 7, ";", "-"}),
              (svgscene::AreaTabStop{12, 0, ";", "-"}));
    EXPECT_EQ(idml::proxy::area_tab_stop({12, 3, ";", "-"}).alignment, 3);
}
