#include "svgscene/geometry/svg_source_prepare.h"

#include <gtest/gtest.h>

#include "svgscene/geometry/svg_source_css.h"

using namespace svgscene;

namespace {
std::string styled(const std::string& css, const std::string& body) {
    return "<svg><style>" + css + "</style>" + body + "</svg>";
}
}  // namespace

TEST(SvgSourcePrepare, PlainSourceComesBackUnchanged) {
    const std::string src = "<?xml version=\"1.0\"?><!DOCTYPE svg PUBLIC \"-//W3C\" \"x.dtd\">"
                            "<svg class=\"a\"><rect id=\"r\"/><!-- <style>x{}</style> --></svg>";
    const PreparedSvgSource r = prepare_svg_source(src);
    EXPECT_EQ(r.text, src);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(r.doctype_removed);
    EXPECT_EQ(r.rules_read + r.classes_removed + r.entities_expanded + r.skipped, 0);
}

TEST(SvgSourcePrepare, EntitiesExpandOnceAndDoctypeGoes) {
    const std::string src =
        "<!DOCTYPE svg [ <!ENTITY c \"red\"> <!ENTITY % p 'x'> <!ENTITY c 'blue'> ]>"
        "<svg fill=\"&c;\">&c;&amp;&nope;&c &#65;</svg>";
    const PreparedSvgSource r = prepare_svg_source(src);
    EXPECT_EQ(r.text, "<svg fill=\"blue\">blue&amp;&nope;&c &#65;</svg>");
    EXPECT_EQ(r.entities_expanded, 2);
    EXPECT_TRUE(r.doctype_removed);
    EXPECT_TRUE(r.changed);

    const std::string far = "<!DOCTYPE s [<!ENTITY a 'x'>]><s>&a" + std::string(40, ' ') + ";</s>";
    EXPECT_EQ(prepare_svg_source(far).entities_expanded, 0);
    const PreparedSvgSource empty_subset = prepare_svg_source("<!DOCTYPE s []><s/>");
    EXPECT_EQ(empty_subset.text, "<s/>");
    EXPECT_TRUE(empty_subset.doctype_removed);
}

TEST(SvgSourcePrepare, EntityExpansionIsCapped) {
    // One 500 KB entity referenced 125,000 times would be 60 GB of text.
    std::string src = "<!DOCTYPE s [<!ENTITY big '" + std::string(500 * 1024, 'x') + "'>]><s>";
    for (int i = 0; i < 125000; ++i) src += "&big;";
    src += "</s>";
    const PreparedSvgSource r = prepare_svg_source(src);
    EXPECT_LE(r.text.size(), kMaxEntityExpandedBytes + src.size());
    EXPECT_LT(r.entities_expanded, 125000);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_NE(r.warnings.back().find("entity expansion stopped"), std::string::npos);
}

TEST(SvgSourcePrepare, ClassRuleBecomesAttribute) {
    const PreparedSvgSource r =
        prepare_svg_source(styled(".a { fill: red }", "<rect class=\"a\"/>"));
    EXPECT_EQ(r.text, "<svg><rect fill=\"red\"/></svg>");
    EXPECT_EQ(r.rules_read, 1);
    EXPECT_EQ(r.rules_usable, 1);
    EXPECT_EQ(r.attributes_set, 1);
    EXPECT_EQ(r.elements_styled, 1);
    EXPECT_EQ(r.classes_removed, 1);
    EXPECT_TRUE(r.changed);
}

TEST(SvgSourcePrepare, CascadeTable) {
    struct Case {
        const char* css;
        const char* body;
        const char* out;
    };
    const Case cases[] = {
        // specificity: the id rule wins whatever the order
        {"#i{fill:red} .a{fill:blue}", "<rect id=\"i\" class=\"a\"/>", "<rect id=\"i\" fill=\"red\"/>"},
        {".a{fill:blue} #i{fill:red}", "<rect id=\"i\" class=\"a\"/>", "<rect id=\"i\" fill=\"red\"/>"},
        // equal weight: later rule wins; later declaration in a rule wins
        {".a{fill:blue} .b{fill:green}", "<rect class=\"b a\"/>", "<rect fill=\"green\"/>"},
        {".a{fill:blue;fill:gray}", "<rect class=\"a\"/>", "<rect fill=\"gray\"/>"},
        {"rect.a{fill:blue} .a{fill:green}", "<rect class=\"a\"/>", "<rect fill=\"blue\"/>"},
        // quoted value replaced, unquoted kept, style attribute keeps precedence
        {".a{fill:red}", "<rect fill='blue' class=\"a\"/>", "<rect fill='red'/>"},
        {".a{fill:red}", "<rect fill=blue class=\"a\"/>", "<rect fill=blue/>"},
        {".a{fill:red}", "<rect style=\"fill:blue\" class=\"a\"/>", "<rect style=\"fill:blue\"/>"},
        // property case, unknown properties, comments inside a body
        {".a{FILL:Red; transform: scale(2)}", "<rect class=\"a\"/>", "<rect fill=\"Red\"/>"},
        {".a{/*x*/fill:red}", "<rect class=\"a\"/>", "<rect/>"},
        {"/* c */ .a{fill:red}", "<rect class=\"a\"/>", "<rect fill=\"red\"/>"},
        // descendant selector reads as compound; type selectors compare local names
        {"g .a{fill:red}", "<g class=\"a\"/><rect class=\"a\"/>", "<g fill=\"red\"/><rect/>"},
        {"rect{fill:red}", "<s:rect/>", "<s:rect fill=\"red\"/>"},
        // escaping
        {".a{font-family:\"A&B\" <x> 'c'}", "<text class=\"a\">t</text>",
         "<text font-family=\"&quot;A&amp;B&quot; &lt;x> &apos;c&apos;\">t</text>"},
        // insertion before ">" of an open tag; class removed with its leading space only
        {"#i{stroke:red}", "<g id=\"i\"\tclass=\"k\" ><p/></g>", "<g id=\"i\"  stroke=\"red\"><p/></g>"},
    };
    for (const Case& c : cases) {
        const PreparedSvgSource r = prepare_svg_source(styled(c.css, c.body));
        EXPECT_EQ(r.text, std::string("<svg>") + c.out + "</svg>") << c.css << " | " << c.body;
    }
}

TEST(SvgSourcePrepare, UnsupportedCssIsCountedAndWarned) {
    PreparedSvgSource r = prepare_svg_source(
        styled(".a, rect:hover {fill:red} @media print { .a{fill:blue} } .a{fill:green}",
               "<rect class=\"a\"/>"));
    // The at-rule body ends at its inner "}", so the last rule's selector starts with "}".
    EXPECT_EQ(r.text, "<svg><rect fill=\"red\"/></svg>");
    EXPECT_EQ(r.rules_read, 2);
    EXPECT_EQ(r.rules_usable, 2);  // "}.a" is a valid type-and-class selector
    EXPECT_EQ(r.skipped, 2);
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0], "unsupported selector left unapplied: .a,rect:hover");
    EXPECT_EQ(r.warnings[1], "unsupported at-rule skipped: @media print ");

    EXPECT_FALSE(parse_css_selector("a..b").valid);
    EXPECT_FALSE(parse_css_selector("#a#b").valid);
    EXPECT_FALSE(parse_css_selector("a.").valid);
    EXPECT_FALSE(parse_css_selector("*").valid);
    EXPECT_EQ(parse_css_selector("rect.a.b").specificity, 201);
    EXPECT_EQ(parse_css_selector("#x").specificity, 10000);
}

TEST(SvgSourcePrepare, StyleBlocksCdataAndUnterminated) {
    PreparedSvgSource r = prepare_svg_source(
        "<svg><style>.a{fill:blue}<![CDATA[ .a{fill:red} ]]>.a{stroke:red}</style>"
        "<rect class=\"a\"/></svg>");
    EXPECT_EQ(r.text, "<svg><rect fill=\"red\"/></svg>");
    EXPECT_EQ(r.rules_read, 1);

    r = prepare_svg_source("<svg><rect/><style type=\"text/css\">.a{fill:red}<rect class=\"a\"/>");
    EXPECT_EQ(r.text, "<svg><rect/>");

    // Unterminated constructs end the scan without failing.
    for (const char* src : {"<svg><style>.a{fill:red}</style><rect class=\"a", "<svg><!-- ",
                            "<svg><style>/* .a{fill:red}</style><a class='a'/>", "<"}) {
        const PreparedSvgSource p = prepare_svg_source(src);
        EXPECT_LE(p.text.size(), std::string(src).size()) << src;
    }
}

TEST(SvgSourcePrepare, ApplyEditsFromTheBack) {
    std::string text = "abcdef";
    EXPECT_EQ(apply_source_edits(text, {{1, 2, "X"}, {4, 4, "Y"}, {4, 4, "Z"}, {0, 0, "<"}}), 4u);
    EXPECT_EQ(text, "<aXcdZYef");
}

TEST(SvgSourcePrepare, ManyAmpersandsStayLinear) {
    // Every "&" looks ahead at most 40 bytes for its ";".
    std::string src = "<!DOCTYPE s [<!ENTITY a 'x'>]><s>" + std::string(4 << 20, '&') + "&a;</s>";
    const PreparedSvgSource r = prepare_svg_source(src);
    EXPECT_EQ(r.entities_expanded, 1);
    EXPECT_EQ(r.text.size(), (4u << 20) + 8);
}
