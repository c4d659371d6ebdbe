#include "svgscene/geometry/element_outline.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"

using namespace svgscene;

namespace {

// The first element of a parsed snippet; the document is kept alive by the caller.
const Node& first_element(const Document& doc) {
    for (const Node& n : doc.root.children)
        if (n.is_element()) return n;
    return doc.root;
}

std::string outline_of(const std::string& xml) {
    const Document doc = parse_document(xml);
    return shape_path(first_element(doc)).to_path_data();
}

}  // namespace

TEST(ShapePath, OutlineByKind) {
    struct Case {
        const char* xml;
        const char* path;
    };
    const Case cases[] = {
        {"<rect width='10' height='10' rx='2'/>",
         "M 2 0 L 8 0 A 2 2 0 0 1 10 2 L 10 8 A 2 2 0 0 1 8 10 L 2 10 A 2 2 0 0 1 0 8 L 0 2 "
         "A 2 2 0 0 1 2 0 Z"},
        {"<rect width='10' height='10' rx='20'/>",
         "M 5 0 L 5 0 A 5 5 0 0 1 10 5 L 10 5 A 5 5 0 0 1 5 10 L 5 10 A 5 5 0 0 1 0 5 L 0 5 "
         "A 5 5 0 0 1 5 0 Z"},
        {"<rect width='10' height='10' rx='0' ry='3'/>",
         "M 3 0 L 7 0 A 3 3 0 0 1 10 3 L 10 7 A 3 3 0 0 1 7 10 L 3 10 A 3 3 0 0 1 0 7 L 0 3 "
         "A 3 3 0 0 1 3 0 Z"},
        {"<rect width='-10' height='10'/>", ""},
        {"<circle r='0'/>", ""},
        {"<ellipse rx='5'/>", ""},
        {"<circle cx='5' cy='5' r='2'/>", "M 7 5 A 2 2 0 0 1 3 5 A 2 2 0 0 1 7 5 Z"},
        {"<image width='100' height='50'/>", "M 0 0 L 100 0 L 100 50 L 0 50 Z"},
        {"<polygon points='0,0 10,0 10'/>", "M 0 0 L 10 0 Z"},
        {"<polyline points='3 4'/>", "M 3 4"},
        {"<line x1='1' y1='2' x2='1' y2='2'/>", "M 1 2 L 1 2"},
        {"<path d='M0 0 L5 5' data-ovra-paint-d='M1 1 L2 2' data-ovra-paint-src='M0 0 L5 5'/>",
         "M 1 1 L 2 2"},
        {"<path d='M0 0 L5 5' data-ovra-paint-d='M1 1 L2 2' data-ovra-paint-src='M0 0  L5 5'/>",
         "M 0 0 L 5 5"},
        {"<path d='M0 0 L5 5' data-ovra-paint-d='junk' data-ovra-paint-src='M0 0 L5 5'/>",
         "M 0 0 L 5 5"},
        {"<g transform='scale(2)'><rect width='1' height='1'/></g>", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(outline_of(c.xml), c.path) << c.xml;
}

TEST(TextBox, AreaAttributeAndHooks) {
    struct Case {
        const char* area;
        Rect box;
    };
    const Case cases[] = {
        {"200,50", {10, 20, 210, 70}},
        {"200", {10, 20, 210, 21}},
        {",50", {10, 20, 11, 70}},
        {"-5,x", {10, 20, 11, 21}},
    };
    for (const Case& c : cases) {
        const Document doc = parse_document(std::string("<text x='10' y='20' data-ovra-area='") +
                                            c.area + "'/>");
        Rect r;
        ASSERT_TRUE(text_area_box(first_element(doc), r)) << c.area;
        EXPECT_EQ(r, c.box) << c.area;
    }
    const Document plain = parse_document("<text x='1'/>");
    Rect r;
    EXPECT_FALSE(text_area_box(first_element(plain), r));

    // A fake measurer standing in for the canvas's text engine.
    set_text_bounds_hook([](const Node&, const Node&, Rect& box) {
        box = Rect{0, 0, 5, 5};
        return true;
    });
    EXPECT_TRUE(text_bounds(plain.root, first_element(plain), r));
    EXPECT_EQ(r, (Rect{0, 0, 5, 5}));
    EXPECT_FALSE(has_text_bounds_chain_hook());
    set_text_bounds_chain_hook(
        [](const Node&, const Node&, const std::vector<const Node*>& chain, Rect& box) {
            box = Rect{0, 0, double(chain.size()), 1};
            return true;
        });
    const Node& text = first_element(plain);
    EXPECT_TRUE(text_bounds_in_chain(plain.root, text, r, {&plain.root, &text}));
    EXPECT_EQ(r.right, 2);
    EXPECT_TRUE(text_bounds_in_chain(plain.root, text, r, {&text}));  // chain must start at root
    EXPECT_EQ(r.right, 5);
    set_text_bounds_hook(nullptr);
    EXPECT_FALSE(has_text_bounds_chain_hook());
    EXPECT_FALSE(text_bounds(plain.root, text, r));
}

TEST(StrokeOutset, StrokeWordsAlignmentAndScale) {
    struct Case {
        const char* attrs;
        double scale;
        double outset;
    };
    const Case cases[] = {
        {"stroke='none' stroke-width='9'", 1, 0},
        {"stroke='None' stroke-width='4'", 1, 2},
        {"stroke='red' stroke-width='4' data-ovra-stroke-align=' OUTSIDE '", 2, 8},
        {"stroke='red' stroke-width='4'", 2, 4},
        {"stroke='red' stroke-width='4' data-ovra-stroke-align='inside'", 2, 0},
        {"stroke='red'", 1, 0.5},
        {"stroke-width='4'", 1, 0},
    };
    for (const Case& c : cases) {
        const Document doc = parse_document(std::string("<rect ") + c.attrs + "/>");
        EXPECT_EQ(stroke_outset(first_element(doc), c.scale), c.outset) << c.attrs;
    }
    const Document halo = parse_document("<g data-ovra-ink-halo='2.5'/><g data-ovra-ink-halo='-1'/>");
    EXPECT_EQ(ink_halo(halo.root.children[0]), 2.5);
    EXPECT_EQ(ink_halo(halo.root.children[1]), 0);
}

TEST(EffectClassification, GroupsAndDetachedRenderings) {
    const Document doc = parse_document(
        "<g data-ovra-effect-of='a'/><path data-ovra-effect-of='a'/>"
        "<path data-ovra-effect-of='a' data-idml-self='u1'/><g data-ovra-effect-of=''/>");
    const auto& c = doc.root.children;
    EXPECT_TRUE(is_effect_group(c[0]));
    EXPECT_FALSE(is_detached_effect(c[0]));
    EXPECT_TRUE(is_detached_effect(c[1]));
    EXPECT_FALSE(is_detached_effect(c[2]));
    EXPECT_FALSE(is_effect_group(c[3]));
}

TEST(ParentSpace, WorldEditMovesIntoParentSpace) {
    const Document doc =
        parse_document("<svg><g transform='translate(100,0)'><rect id='r'/></g><rect/></svg>");
    const Node& svg = first_element(doc);
    const Node& rect = svg.children[0].children[0];
    std::vector<const Node*> chain;
    ASSERT_TRUE(path_to(doc.root, rect.nid, chain));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain.back(), &rect);
    EXPECT_FALSE(path_to(doc.root, 999999, chain));
    EXPECT_TRUE(chain.empty());

    Mat3 out;
    ASSERT_TRUE(to_parent_space(doc.root, rect.nid, Mat3::rotate(90), out));
    const Mat3 expected = Mat3::rotate_about(90, -100, 0);
    EXPECT_NEAR(out.e, expected.e, 1e-9);
    EXPECT_NEAR(out.f, expected.f, 1e-9);
    // A direct child of the root has the identity as parent matrix.
    EXPECT_FALSE(to_parent_space(doc.root, svg.children[1].nid, Mat3::rotate(90), out));
    EXPECT_EQ(out, Mat3::rotate(90));
}
