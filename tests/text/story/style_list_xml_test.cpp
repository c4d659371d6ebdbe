// The style lists' XML: reading the records with their defaults, writing them back with the
// caller's line prefixes, and round trips of random lists.
#include "text/story/style_list_xml.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/ascii_trim.h"
#include "svgscene/core/xml_reader.h"
#include "text/story/nested_styles.h"

namespace {

using idml::proxy::GrepStyle;
using idml::proxy::LineStyle;
using idml::proxy::NestedStyle;
using idml::proxy::ParagraphStyleLists;

const char* const kNestedItems =
    "\n\t\t\t\t\t<ListItem type=\"record\">"
    "\n\t\t\t\t\t\t<AppliedCharacterStyle type=\"object\">CharacterStyle/$ID/[No character style]</AppliedCharacterStyle>"
    "\n\t\t\t\t\t\t<Delimiter type=\"string\">:!?</Delimiter>"
    "\n\t\t\t\t\t\t<Repetition type=\"long\">1</Repetition>"
    "\n\t\t\t\t\t\t<Inclusive type=\"boolean\">true</Inclusive>"
    "\n\t\t\t\t\t</ListItem>"
    "\n\t\t\t\t\t<ListItem type=\"record\">"
    "\n\t\t\t\t\t\t<AppliedCharacterStyle type=\"object\">CharacterStyle/$ID/[No character style]</AppliedCharacterStyle>"
    "\n\t\t\t\t\t\t<Delimiter type=\"enumeration\">Tabs</Delimiter>"
    "\n\t\t\t\t\t\t<Repetition type=\"long\">1</Repetition>"
    "\n\t\t\t\t\t\t<Inclusive type=\"boolean\">true</Inclusive>"
    "\n\t\t\t\t\t</ListItem>";
const char* const kGrepItems =
    "\n\t\t\t\t\t<ListItem type=\"record\">"
    "\n\t\t\t\t\t\t<AppliedCharacterStyle type=\"object\">CharacterStyle/Naviga%3abyline</AppliedCharacterStyle>"
    "\n\t\t\t\t\t\t<GrepExpression type=\"string\">\\n.+ &lt;x&gt; &amp;</GrepExpression>"
    "\n\t\t\t\t\t</ListItem>";

ParagraphStyleLists read(const std::string& properties) {
    auto doc = svgscene::parse_document("<ParagraphStyle Self=\"p\"><Properties>" + properties +
                                        "</Properties></ParagraphStyle>");
    ParagraphStyleLists lists;
    EXPECT_TRUE(idml::proxy::read_style_lists(*svgscene::Node::first_element_child(&doc.root), lists));
    return lists;
}

TEST(StyleListXml, ReadsAndWritesTheFilesOwnItems) {
    ParagraphStyleLists lists = read(std::string("<AllNestedStyles type=\"list\">") + kNestedItems +
                                     "\n\t\t\t\t</AllNestedStyles><AllGREPStyles type=\"list\">" +
                                     kGrepItems + "\n\t\t\t\t</AllGREPStyles>");
    ASSERT_EQ(lists.nested.size(), 2u);
    EXPECT_EQ(lists.nested[0].delimiter, ":!?");
    EXPECT_FALSE(lists.nested[0].delimiter_is_enumeration);
    EXPECT_EQ(lists.nested[1].delimiter_code, idml::proxy::kNestedTabs);
    ASSERT_EQ(lists.grep.size(), 1u);
    EXPECT_EQ(lists.grep[0].expression, "\\n.+ <x> &");
    EXPECT_TRUE(lists.has_nested && lists.has_grep && !lists.has_line);
    EXPECT_EQ(idml::proxy::write_nested_style_items(lists.nested, "\n\t\t\t\t\t", "\n\t\t\t\t\t\t"), kNestedItems);
    EXPECT_EQ(idml::proxy::write_grep_style_items(lists.grep, "\n\t\t\t\t\t", "\n\t\t\t\t\t\t"), kGrepItems);
    EXPECT_EQ(idml::proxy::write_line_style_items({}, "\n", "\n\t"), "");
}

TEST(StyleListXml, DefaultsAndOddFields) {
    ParagraphStyleLists lists = read(
        "<AllGREPStyles type=\"list\"/>"
        "<AllNestedStyles><x:ListItem><Delimiter type=\"string\"> </Delimiter></x:ListItem>"
        "<ListItem><Repetition>0</Repetition><Inclusive>0</Inclusive><x:Delimiter>q</x:Delimiter></ListItem>"
        "<ListItem><Repetition>many</Repetition><Inclusive> false </Inclusive>"
        "<Delimiter type=\"enumeration\"> Wordy </Delimiter></ListItem></AllNestedStyles>"
        "<AllLineStyles><ListItem><LineCount>-3</LineCount><RepeatLast>99999999999</RepeatLast></ListItem></AllLineStyles>");
    EXPECT_TRUE(lists.has_grep);
    EXPECT_TRUE(lists.grep.empty());
    ASSERT_EQ(lists.nested.size(), 3u);
    EXPECT_EQ(lists.nested[0], (NestedStyle{"", " ", false, 0, 1, true}));
    EXPECT_EQ(lists.nested[1], (NestedStyle{"", "", false, 0, 0, true}));
    EXPECT_EQ(lists.nested[2], (NestedStyle{"", "Wordy", true, 0, 1, false}));
    ASSERT_EQ(lists.line.size(), 1u);
    EXPECT_EQ(lists.line[0], (LineStyle{"", -3, 2147483647}));
    const std::string written = idml::proxy::write_nested_style_items(lists.nested, "", "");
    EXPECT_NE(written.find("<Repetition type=\"long\">1</Repetition><Inclusive type=\"boolean\">true"), std::string::npos);
    EXPECT_NE(written.find("<Delimiter type=\"string\">Wordy</Delimiter>"), std::string::npos);

    ParagraphStyleLists none;
    auto doc = svgscene::parse_document("<ParagraphStyle/>");
    EXPECT_FALSE(idml::proxy::read_style_lists(*svgscene::Node::first_element_child(&doc.root), none));
    EXPECT_EQ(idml::proxy::parse_int_or("  -12x", 5), -12);
    EXPECT_EQ(idml::proxy::parse_int_or("x", 5), 5);
    EXPECT_EQ(idml::proxy::parse_int_or("", 5), 5);
    EXPECT_EQ(idml::proxy::parse_int_or("-99999999999999999999999", 5), -2147483647 - 1);
}

TEST(StyleListXml, TakeKeepsTheFirstDefinedList) {
    auto first = svgscene::parse_document("<P><Properties><AllNestedStyles/></Properties></P>");
    auto second = svgscene::parse_document(
        "<P><Properties><AllNestedStyles><ListItem/></AllNestedStyles>"
        "<AllLineStyles><ListItem/></AllLineStyles></Properties></P>");
    ParagraphStyleLists lists;
    idml::proxy::take_style_lists(lists, svgscene::Node::first_element_child(&first.root));
    idml::proxy::take_style_lists(lists, nullptr);
    idml::proxy::take_style_lists(lists, svgscene::Node::first_element_child(&second.root));
    EXPECT_TRUE(lists.has_nested);
    EXPECT_TRUE(lists.nested.empty());
    EXPECT_EQ(lists.line.size(), 1u);
    EXPECT_FALSE(lists.has_grep);
}

TEST(StyleListXml, RandomListsRoundTrip) {
    std::mt19937 rng(103);
    const std::vector<std::string> texts = {"", " a ", "x&y", "<b>", "\"q'", "CharacterStyle/$ID/A",
                                            "Sentence", "Repeat", "Bogus"};
    for (int round = 0; round < 300; ++round) {
        ParagraphStyleLists in;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
            NestedStyle n;
            n.character_style = texts[rng() % texts.size()];
            n.delimiter = texts[rng() % texts.size()];
            n.delimiter_is_enumeration = rng() % 2 == 0;
            if (!n.delimiter_is_enumeration || !idml::proxy::nested_delimiter_code(n.delimiter, n.delimiter_code))
                n.delimiter_code = 0;
            n.repetition = static_cast<int>(rng() % 7) - 2;
            n.inclusive = rng() % 2 == 0;
            in.nested.push_back(n);
        }
        for (int k = static_cast<int>(rng() % 3); k > 0; --k)
            in.grep.push_back({texts[rng() % texts.size()], texts[rng() % texts.size()]});
        for (int k = static_cast<int>(rng() % 3); k > 0; --k)
            in.line.push_back({texts[rng() % texts.size()], static_cast<int>(rng() % 5) - 2,
                               static_cast<int>(rng() % 5) - 2});
        ParagraphStyleLists out = read(
            "<AllNestedStyles>" + idml::proxy::write_nested_style_items(in.nested, "\n\t", "\n\t\t") +
            "</AllNestedStyles><AllGREPStyles>" + idml::proxy::write_grep_style_items(in.grep, "\n\t", "\n\t\t") +
            "</AllGREPStyles><AllLineStyles>" + idml::proxy::write_line_style_items(in.line, "\n\t", "\n\t\t") +
            "</AllLineStyles>");
        // What survives: trimmed style names, the documented minimums, unknown names as literals.
        ParagraphStyleLists expected = in;
        expected.has_nested = expected.has_grep = expected.has_line = true;
        for (NestedStyle& n : expected.nested) {
            n.character_style = qv::trim_ascii_whitespace(n.character_style);
            n.repetition = std::max(1, n.repetition);
            if (n.delimiter_code == 0) n.delimiter_is_enumeration = false;
        }
        for (GrepStyle& g : expected.grep) g.character_style = qv::trim_ascii_whitespace(g.character_style);
        for (LineStyle& l : expected.line) {
            l.character_style = qv::trim_ascii_whitespace(l.character_style);
            l.line_count = std::max(1, l.line_count);
            l.repeat_last = std::max(0, l.repeat_last);
        }
        ASSERT_EQ(out, expected) << "round " << round;
    }
}

}  // namespace
