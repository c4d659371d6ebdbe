#include "svgscene/geometry/clip_geometry.h"

#include <gtest/gtest.h>

#include "svgscene/geometry/world_bounds.h"
#include "svgscene/core/xml_reader.h"

using namespace svgscene;

namespace {
const Node* by_id(const Document& doc, const char* id) { return find_element_by_id(doc.root, id); }
}  // namespace

TEST(UrlRef, Forms) {
    struct Case {
        const char* text;
        const char* id;
    };
    const Case cases[] = {
        {"url(#c)", "c"},   {" url( '#c' ) ", "c"}, {"url(\"#c\")", "c"}, {"url(#)", ""},
        {"URL(#c)", ""},    {"url(c)", ""},         {"url(a.svg#c)", ""}, {"url()", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_url_ref(c.text), c.id) << c.text;
}

TEST(ResolveClip, ReferencesUnitsAndContent) {
    const Document doc = parse_document(
        "<svg><defs>"
        "<clipPath id='bb' clipPathUnits='objectBoundingBox'><rect width='1' height='1'/></clipPath>"
        "<g id='notclip'><rect width='5' height='5'/></g>"
        "<clipPath id='txt'><text data-ovra-area='10,10'>a</text></clipPath>"
        "<clipPath id='half'><rect width='50' height='100'/></clipPath>"
        "</defs>"
        "<rect id='r' x='10' y='20' width='100' height='50' clip-path='url(#bb)'/>"
        "<g id='empty' clip-path='url(#bb)'/>"
        "<rect id='g' width='5' height='5' clip-path='url(#notclip)'/>"
        "<rect id='t' width='5' height='5' clip-path='url(#txt)'/>"
        "<g id='h' clip-path='url(#half)'><rect width='100' height='100'/></g>"
        "</svg>");
    Rect box;
    std::vector<Path> paths;
    std::vector<bool> rules;
    ASSERT_TRUE(resolve_clip(doc.root, *by_id(doc, "r"), Mat3{}, &box, &paths, nullptr, &rules));
    EXPECT_EQ(box, (Rect{10, 20, 110, 70}));
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(rules.size(), 1u);
    EXPECT_FALSE(resolve_clip(doc.root, *by_id(doc, "empty"), Mat3{}, &box, nullptr, nullptr, nullptr));
    EXPECT_FALSE(resolve_clip(doc.root, *by_id(doc, "g"), Mat3{}, &box, nullptr, nullptr, nullptr));
    EXPECT_FALSE(resolve_clip(doc.root, *by_id(doc, "t"), Mat3{}, &box, nullptr, nullptr, nullptr));

    // The group's box is limited to the clipped half.
    EXPECT_EQ(world_bounds_of(doc.root, by_id(doc, "h")->nid, false), (Rect{0, 0, 50, 100}));
}

TEST(ClipRule, InheritedAndOverridden) {
    const Document doc = parse_document(
        "<svg><g clip-rule='evenodd'><clipPath id='c' style='clip-rule:nonzero'>"
        "<rect width='1' height='1'/><g clip-rule='nonzero'><rect width='2' height='2'/></g>"
        "</clipPath></g>"
        "<clipPath id='d' style='clip-rule: EVENODD'><rect width='1' height='1'/>"
        "<rect clip-rule='nonzero' width='1' height='1'/></clipPath>"
        "<rect id='u' clip-path='url(#c)'/><rect id='v' clip-path='url(#d)'/></svg>");
    const Node* c = by_id(doc, "c");
    EXPECT_TRUE(inherited_clip_rule(doc.root, *c, nullptr));  // from the ancestor g
    ElementIndex index;
    index.build(doc.root);
    EXPECT_TRUE(inherited_clip_rule(doc.root, *c, &index));
    EXPECT_FALSE(inherited_clip_rule(doc.root, *by_id(doc, "d"), &index));
    EXPECT_TRUE(index.clip_rules_filled);

    Rect box;
    std::vector<Path> paths;
    std::vector<bool> rules;
    ASSERT_TRUE(resolve_clip(doc.root, *by_id(doc, "v"), Mat3{}, &box, &paths, &index, &rules));
    EXPECT_EQ(rules, (std::vector<bool>{true, false}));
    ASSERT_TRUE(resolve_clip(doc.root, *by_id(doc, "u"), Mat3{}, &box, &paths, nullptr, &rules));
    EXPECT_EQ(rules, (std::vector<bool>{false, false}));
}

TEST(UseExpansion, SelfReferencesStayCheap) {
    // A group holding two uses of itself used to cost 2^depth visits.
    const Document doc = parse_document(
        "<svg><g id='a'><rect width='1' height='1'/><use href='#a' x='1'/><use href='#a' y='1'/>"
        "</g><use id='u' href='#u'/></svg>");
    const Rect b = world_bounds_of(doc.root, by_id(doc, "a")->nid, false);
    EXPECT_EQ(b, (Rect{0, 0, 2, 2}));  // the group once, plus one level of each use
    EXPECT_TRUE(world_bounds_of(doc.root, by_id(doc, "u")->nid, false).is_empty());

    // Distinct targets fanning out twice per level: bounded by the visit budget.
    std::string fan = "<svg><rect id='l0' width='1' height='1'/>";
    for (int i = 1; i <= 30; ++i) {
        const std::string prev = "l" + std::to_string(i - 1);
        fan += "<g id='l" + std::to_string(i) + "'><use href='#" + prev + "'/><use href='#" + prev +
               "'/></g>";
    }
    fan += "</svg>";
    const Document wide = parse_document(fan);
    Rect out;
    collect_subtree_bbox(wide.root, *by_id(wide, "l30"), Mat3{}, out, nullptr, 0);
    EXPECT_EQ(out, (Rect{0, 0, 1, 1}));
}

TEST(UseExpansion, SymbolScaledAndClippedToViewport) {
    const Document doc = parse_document(
        "<svg><symbol id='s' viewBox='0 0 10 10' style='overflow:hidden'>"
        "<rect x='-5' width='20' height='5'/></symbol>"
        "<use id='u' href='#s' width='20' height='20'/></svg>");
    Rect out;
    collect_world_bounds(doc.root, *by_id(doc, "u"), Mat3{}, false, Rect{}, nullptr, out, 0);
    EXPECT_EQ(out, (Rect{0, 0, 20, 10}));
}
