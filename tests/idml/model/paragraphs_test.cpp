// Paragraph flattening of story XML: paragraph ends, placeholders, inline containers, the
// census of skipped elements, special-character instructions and their bounds.
#include <gtest/gtest.h>

#include "idml/model/paragraphs.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/deep_tree.h"

namespace {

struct Flat {
    svgscene::Document doc;
    std::vector<idml::Paragraph> paragraphs;
    idml::StoryLedger ledger;
    explicit Flat(const std::string& body) {
        doc = svgscene::parse_document("<Story Self=\"u\">" + body + "</Story>");
        paragraphs = idml::paragraphs_of(*svgscene::Node::first_element_child(&doc.root), &ledger);
    }
};

std::string psr(const std::string& inner, const std::string& attrs = "") {
    return "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/P\"" + attrs + ">" + inner +
           "</ParagraphStyleRange>";
}
std::string csr(const std::string& inner, const std::string& attrs = "") {
    return "<CharacterStyleRange" + attrs + ">" + inner + "</CharacterStyleRange>";
}
std::string ph(idml::MarkerKind k) { return idml::marker_placeholder(k); }

}  // namespace

TEST(Paragraphs, ParagraphEndsAndBreakTypes) {
    Flat one(psr(csr("<Content>Hello</Content>")));
    ASSERT_EQ(one.paragraphs.size(), 1u);
    EXPECT_EQ(one.paragraphs[0].text(), "Hello");
    EXPECT_FALSE(one.paragraphs[0].ends_with_break);
    EXPECT_EQ(one.paragraphs[0].paragraph_style, "ParagraphStyle/P");

    // Two Br in a row: an empty paragraph between; the trailing Br leaves none after it.
    Flat breaks(psr(csr("<Content>a</Content><Br/><Br/><Content>b</Content><Br/>")));
    ASSERT_EQ(breaks.paragraphs.size(), 3u);
    EXPECT_EQ(breaks.paragraphs[0].text(), "a");
    EXPECT_TRUE(breaks.paragraphs[1].runs.empty());
    EXPECT_TRUE(breaks.paragraphs[1].ends_with_break);
    EXPECT_EQ(breaks.paragraphs[2].text(), "b");
    EXPECT_EQ(breaks.ledger.breaks, 3u);

    Flat typed(psr(csr("<Content>a</Content><Br/>",
                       " ParagraphBreakType=\"Anywhere\" GotoNextX=\"NextFrame\"")));
    ASSERT_EQ(typed.paragraphs.size(), 1u);
    EXPECT_EQ(typed.paragraphs[0].break_type, "NextFrame");

    // A range boundary ends a paragraph even without a Br.
    Flat two(psr(csr("<Content>a</Content>")) + psr(csr("<Content>b</Content>")));
    EXPECT_EQ(two.paragraphs.size(), 2u);
}

TEST(Paragraphs, InlineObjectsNotesAndChanges) {
    Flat f(psr(csr("<Content>ab</Content><Footnote><ParagraphStyleRange/></Footnote>"
                   "<Note><ParagraphStyleRange><CharacterStyleRange><Content>hidden</Content>"
                   "</CharacterStyleRange></ParagraphStyleRange></Note>"
                   "<Change><Content>abc</Content></Change>"
                   "<Change><ParagraphStyleRange/></Change><Rectangle Self=\"r\"/>",
                   " AppliedCharacterStyle=\"CharacterStyle/C\"")));
    ASSERT_EQ(f.paragraphs.size(), 1u);
    const auto& runs = f.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[1].text, ph(8));
    EXPECT_NE(runs[1].footnote_id, 0u);
    EXPECT_EQ(runs[1].character_style, "CharacterStyle/C");
    EXPECT_EQ(runs[2].text, ph(12));
    EXPECT_NE(runs[2].note_id, 0u);
    EXPECT_EQ(runs[2].character_style, "");
    EXPECT_EQ(runs[3].text, "abc");
    EXPECT_NE(runs[3].change_id, 0u);
    EXPECT_EQ(runs[3].character_style, "");
    EXPECT_EQ(runs[4].text, ph(13));
    EXPECT_EQ(runs[5].text, ph(10));
    EXPECT_EQ(f.ledger.notes, 1u);
    EXPECT_EQ(f.ledger.changes, 2u);
    EXPECT_EQ(f.ledger.footnotes, 1u);
    EXPECT_EQ(f.ledger.anchored_items, 1u);
    EXPECT_EQ(f.paragraphs[0].text().find("hidden"), std::string::npos);
}

TEST(Paragraphs, ContentDecodingAndSpecialCharacters) {
    Flat f(psr(csr("<Content>a&amp;b</Content>") +
               csr("<Content><?ACE 18?></Content>", " PageNumberType=\"NextPageNumber\"") +
               csr("<Content>x&#xFDD0;y<?ACE 99999999999?></Content>")));
    ASSERT_EQ(f.paragraphs.size(), 1u);
    const auto& runs = f.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "a&b");
    EXPECT_EQ(runs[1].text, ph(2));
    // A literal placeholder code point is no marker, and an endless number makes none either.
    EXPECT_EQ(runs[2].text, "x\xEF\xBF\xBDy");
    EXPECT_FALSE(idml::has_marker(runs[2].text));
}

TEST(Paragraphs, AceInstructionNumbers) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"<?ACE 18?>", 18}, {"<?ACE18?>", 18},   {"<? ACE 7 ?>", 7},  {"<?ACE?>", -1},
        {"<?ACE x?>", -1},  {"<?xml a?>", -1},   {"<?A", -1},         {"<?ACE 7", -1},
        {"<?ACE 007x?>", 7}, {"<?ACE 99999999999999999999999?>", 2147483647},
    };
    for (const auto& [text, n] : cases) EXPECT_EQ(idml::parse_ace_instruction(text), n) << text;
}

TEST(Paragraphs, SkippedElementsAreCensused) {
    Flat f(psr("<Content>stray</Content>" +
               csr("<Table/><Table/><Content>t</Content>") +
               csr("<Mystery><Content>kept</Content></Mystery>")));
    EXPECT_EQ(f.ledger.tables, 2u);
    EXPECT_EQ(f.ledger.skipped_without_text, 3u);  // the stray Content and two tables
    EXPECT_EQ(f.ledger.skipped_without_text_names, (std::vector<std::string>{"Content", "Table"}));
    EXPECT_EQ(f.ledger.skipped_with_text, 1u);
    EXPECT_EQ(f.ledger.skipped_with_text_names, std::vector<std::string>{"Mystery"});
    ASSERT_EQ(f.paragraphs.size(), 1u);
    EXPECT_EQ(f.paragraphs[0].text(), "t");
}

TEST(Paragraphs, NestingBeyondEightLevelsIsCountedNotRead) {
    std::string nested = "<Content>deep</Content>";
    for (int i = 0; i < 10; ++i) nested = csr(nested);
    Flat f(psr(nested));
    EXPECT_TRUE(f.paragraphs.empty());
    EXPECT_EQ(f.ledger.skipped_with_text_names, std::vector<std::string>{"CharacterStyleRange"});
    Flat nine([] {
        std::string n = "<Content>in</Content>";
        for (int i = 0; i < 9; ++i) n = csr(n);
        return psr(n);
    }());
    ASSERT_EQ(nine.paragraphs.size(), 1u);
    EXPECT_EQ(nine.paragraphs[0].text(), "in");
}

TEST(Paragraphs, StoryContentTestSurvivesHostileDepth) {
    // Deeper than any parser limit: the test walks without recursion.
    qv::test::DeepChain chain = qv::test::deep_chain("X", 200000, "Br");
    EXPECT_TRUE(idml::holds_story_content(chain.top));
    chain.leaf->name = "Y";
    EXPECT_FALSE(idml::holds_story_content(chain.top));
}
