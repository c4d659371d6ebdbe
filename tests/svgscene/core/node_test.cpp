// Lookups on parsed nodes: attribute matching, numbers, names and element kinds.
#include "svgscene/core/node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "svgscene/core/xml_reader.h"

namespace svgscene {
namespace {

const Node& first_element(const Document& doc) { return doc.root.children.at(0); }

TEST(NodeLookup, AttributesMatchByLocalNameButNeverByQualifiedRequest) {
    Document doc = parse_document(R"(<use xlink:href="#a" other:href="#b" myhref="c"/>)");
    const Node& use = first_element(doc);
    EXPECT_EQ(use.attr("href"), "#a");  // the first match wins, prefixed or not
    EXPECT_EQ(use.href(), "#a");
    EXPECT_EQ(use.attr("xlink:href"), "");
    EXPECT_EQ(use.attr_exact("xlink:href"), "#a");
    EXPECT_EQ(use.attr_exact("href"), "");
    EXPECT_FALSE(use.attr_opt("ref").present);
    EXPECT_EQ(use.find_attr("myhref")->value, "c");
}

TEST(NodeLookup, AttrNumberReadsTheLeadingNumberOrFallsBack) {
    struct Case {
        const char* markup;
        double expected;
    } cases[] = {
        {R"(<r width=""/>)", 5},       {R"(<r width="abc"/>)", 5},
        {R"(<r height="1"/>)", 5},     {R"(<r width="12px"/>)", 12},
        {R"(<r width=" 1e2"/>)", 100}, {R"(<r width="+2.5"/>)", 2.5},
        {R"(<r width="-.5x"/>)", -0.5}, {R"(<r width="1e999"/>)", HUGE_VAL},
    };
    for (const Case& c : cases) {
        Document doc = parse_document(c.markup);
        EXPECT_EQ(first_element(doc).attr_number("width", 5), c.expected) << c.markup;
    }
}

TEST(NodeLookup, LocalNameAndElementKinds) {
    EXPECT_EQ(local_name("a:b:c"), "c");
    EXPECT_EQ(local_name("a:"), "");
    EXPECT_EQ(local_name("rect"), "rect");
    struct Case {
        const char* name;
        ElementKind kind;
    } cases[] = {
        {"svg:rect", ElementKind::rect},   {"feBlend", ElementKind::filter_primitive},
        {"fe", ElementKind::other},        {"feblend", ElementKind::other},
        {"Rect", ElementKind::other},      {"meshpatch", ElementKind::meshpatch},
        {"clipPath", ElementKind::clip_path}, {"Story", ElementKind::other},
        {"", ElementKind::other},
    };
    for (const Case& c : cases) EXPECT_EQ(element_kind_of(c.name), c.kind) << c.name;
}

TEST(NodeLookup, TreeQueries) {
    Document doc = parse_document("<svg><title>a&amp;b<!--c-->d</title><svg/></svg>");
    const Node& outer = first_element(doc);
    EXPECT_EQ(outer.title_child()->child_text(), "a&amp;bd");
    EXPECT_EQ(outer.first_svg_child(), &outer.children[1]);
    EXPECT_EQ(doc.root.first_svg_child(), &outer);

    // Two nodes with one id: the first in pre-order answers.
    Node copy = outer;
    copy.children[1].nid = copy.children[0].nid;
    EXPECT_EQ(copy.find_descendant(copy.children[0].nid), &copy.children[0]);

    std::vector<std::string> seen;
    doc.root.for_each_element([&](const Node& n) { seen.push_back(n.name); });
    EXPECT_EQ(seen, (std::vector<std::string>{"svg", "title", "svg"}));
}

TEST(NodeLookup, DirtyAttributeIsWrittenFromItsFields) {
    Attribute a;
    a.lead = " ";
    a.name = "v";
    a.has_value = true;
    a.value = "say \"hi\" & <go>\t";
    a.dirty = true;
    EXPECT_EQ(a.to_xml(), " v=\"say &quot;hi&quot; &amp; &lt;go>&#x9;\"");
    a.quote = '\'';
    a.value = "it's \"x\"";
    EXPECT_EQ(a.to_xml(), " v='it&apos;s \"x\"'");
    a.has_value = false;
    EXPECT_EQ(a.to_xml(), " v");
}

}  // namespace
}  // namespace svgscene
