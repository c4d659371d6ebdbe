// The tolerant reader: structure and statistics of odd input, value decoding, and the promise
// that any text writes back byte for byte.
#include "svgscene/core/xml_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "svgscene/core/xml_escape.h"

namespace svgscene {
namespace {

TEST(XmlReader, OddButLegalMarkupWritesBackByteForByte) {
    const char* cases[] = {
        "",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n</a>\r\n",
        "<!DOCTYPE svg [ <!ENTITY e \"<b>x</b>\"> <!ELEMENT a (#PCDATA)> ]><svg/>",
        "<a><![CDATA[ <not> &a tag ]]> ]]></a>",
        "<!-- a comment -- with <tags> --><!---->",
        "<a b='single' c=\"double\" d = 'spaced' e\n\t=\"line\"/>",
        "<a b=\"it's\" c='say \"x\"' d=unquoted e f=>t</a >",
        "<a><b>x</a></b></c>",
        "<a><b><c>unclosed",
        "<a b='1>c",
        "<a b=c/><a b=c/ >",
        "<svg:g></g><g></svg:g>",
        "<a / b=\"1\" = c='2' / >",
        "<?pi no end",
        "<!-- no end",
        "<![CDATA[ no end",
        "<",
        "text & only &amp; &#65; &bogus;",
        "<a xml:space=\"preserve\">  \xE2\x80\x94 \xF0\x9F\x98\x80  </a>",
        "< ></><a\tb\n=\r'x'\f>",
        "<a \"x>y\" b>",
    };
    for (const char* text : cases) {
        Document doc = parse_document(text);
        EXPECT_EQ(doc.root.to_xml(), text) << text;
    }
}

TEST(XmlReader, StructureAndStatisticsOfMalformedText) {
    Document implicit = parse_document("<a><b>x</a>");
    const Node& b = implicit.root.children[0].children[0];
    EXPECT_EQ(b.raw_end_tag, "");
    EXPECT_EQ(implicit.root.children[0].raw_end_tag, "</a>");
    EXPECT_EQ(implicit.unclosed, 0u);

    Document stray = parse_document("</a>");
    ASSERT_EQ(stray.root.children.size(), 1u);
    EXPECT_EQ(stray.root.children[0].kind, NodeKind::stray_end_tag);
    EXPECT_EQ(stray.stray_end_tags, 1u);

    EXPECT_EQ(parse_document("<a>").unclosed, 1u);

    Document quote = parse_document("<a b='1>c");
    ASSERT_EQ(quote.root.children.size(), 1u);
    EXPECT_EQ(quote.root.children[0].kind, NodeKind::text);
    EXPECT_EQ(quote.texts, 1u);

    Document slash = parse_document("<a b=c/><a b=c/ >");
    EXPECT_TRUE(slash.root.children[0].self_closing);
    EXPECT_EQ(slash.root.children[0].attr("b"), "c");
    EXPECT_FALSE(slash.root.children[1].self_closing);
    EXPECT_EQ(slash.root.children[1].attr("b"), "c/");
    EXPECT_EQ(slash.unclosed, 1u);

    Document doctype = parse_document("<!DOCTYPE x [<!ENTITY a '>'>]><x/>");
    EXPECT_EQ(doctype.declarations, 1u);
    EXPECT_EQ(doctype.root.children[0].raw, "<!DOCTYPE x [<!ENTITY a '>'>]>");

    for (const char* text : {"<svg:g></g>", "<g></svg:g>"}) {
        Document prefixed = parse_document(text);
        EXPECT_EQ(prefixed.unclosed, 0u) << text;
        EXPECT_EQ(prefixed.stray_end_tags, 0u) << text;
    }
}

TEST(XmlReader, IdsFollowDocumentOrderAndNamesAreCounted) {
    Document doc = parse_document("<svg><Story/><g>t</g><Story/><Para/></svg>");
    EXPECT_EQ(doc.root.nid, 1u);
    std::vector<std::uint64_t> ids;
    std::vector<const Node*> stack{&doc.root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        ids.push_back(n->nid);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(doc.elements, 5u);
    EXPECT_EQ(doc.known_elements, 2u);
    EXPECT_EQ(doc.other_names, (std::vector<std::string>{"Story", "Para"}));
    EXPECT_EQ(doc.other_name_counts, (std::vector<std::uint32_t>{2, 1}));
}

TEST(XmlReader, DecodesReferencesInValuesOnly) {
    struct Case {
        const char* raw;
        const char* decoded;
    } cases[] = {
        {"&#0;", "&#0;"},         {"&#xD800;", "&#xD800;"},     {"&#65", "&#65"},
        {"&nbsp;", "&nbsp;"},     {"&#x41;&#65;", "AA"},        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&quot;&apos;&lt;&gt;&amp;", "\"'<>&"}, {"&amp", "&amp"}, {"&#x110000;", "&#x110000;"},
        {"&#99999999999999999999;", "&#99999999999999999999;"}, {"a&&lt;", "a&<"},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_attribute_value(c.raw), c.decoded) << c.raw;
}

TEST(XmlReader, StrayMarkupInATagIsKeptUntilTheNextAttributeIsEdited) {
    Document doc = parse_document("<a / b=\"1\">");
    EXPECT_EQ(doc.root.to_xml(), "<a / b=\"1\">");
    Node& a = doc.root.children[0];
    a.attrs[0].dirty = true;
    EXPECT_EQ(doc.root.to_xml(), "<a b=\"1\">");
}

// Random texts made of markup fragments: whatever the reader makes of them writes back as read.
TEST(XmlReader, GeneratedCorpusRoundTrips) {
    const char* pieces[] = {"<", ">", "/", "</", "/>", "<!--", "-->", "<![CDATA[", "]]>", "<?",
                            "?>", "<!", "[", "]", "\"", "'", "=", " ", "\r\n", "\t", "&", "&#x41;",
                            "&amp;", "a", "svg:g", "g", "x", "\xEF\xBB\xBF", "\xC3\xA9", "\0"};
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = length(rng); i > 0; --i) {
            std::size_t p = pick(rng);
            text += p == std::size(pieces) - 1 ? std::string(1, '\0') : std::string(pieces[p]);
        }
        Document doc = parse_document(text);
        ASSERT_EQ(doc.root.to_xml(), text) << "round " << round;
    }
}

TEST(XmlReader, BudgetChargesWhatIsBuiltAndStopsWhenItRunsOut) {
    const std::string text = "<?xml version=\"1.0\"?>\n<Story Self=\"u1\" Name=\"a long name "
                             "well past the inline size\"><c/><c/>text<!--note--></Story>\n";
    // Within the budget: the same tree as without one, and every node charged.
    ParseBudget enough;
    enough.limit = 1 << 20;
    Document within = parse_document(text, enough);
    EXPECT_FALSE(enough.exceeded);
    EXPECT_EQ(within.root.to_xml(), text);
    EXPECT_EQ(within.elements, 3u);
    EXPECT_GE(enough.used, 7 * sizeof(Node) + 2 * sizeof(Attribute));

    // A budget shared by two parses runs out in the second; that parse stops early.
    ParseBudget shared;
    shared.limit = enough.used + enough.used / 2;
    Document first = parse_document(text, shared);
    EXPECT_FALSE(shared.exceeded);
    EXPECT_EQ(first.root.to_xml(), text);
    Document second = parse_document(text, shared);
    EXPECT_TRUE(shared.exceeded);
    EXPECT_LT(second.elements, 3u);

    // Tiny elements are charged their whole node, so a text of nothing else runs out soon.
    std::string tiny;
    for (int i = 0; i < 100000; ++i) tiny += "<c/>";
    ParseBudget small;
    small.limit = 1000 * sizeof(Node);
    Document stopped = parse_document(tiny, small);
    EXPECT_TRUE(small.exceeded);
    EXPECT_LE(stopped.elements, 1001u);
}

}  // namespace
}  // namespace svgscene
