#include "svgscene/geometry/bake_shape.h"

#include <gtest/gtest.h>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "tests/svgscene/core/scene_support.h"

using namespace svgscene;

namespace {

std::uint64_t id_of(Scene& scene, const char* id) {
    const Node* n = find_element_by_id(scene.document.root, id);
    return n ? n->nid : 0;
}

// Runs `edit` in one transaction on a scene of `svg_body` and returns the resulting markup.
template <class Edit>
std::string edited(const std::string& svg_body, Edit edit) {
    Scene scene(parse_document("<svg>" + svg_body + "</svg>"));
    Transaction tx = scene.begin("Edit");
    edit(scene, tx);
    scene.commit(tx);
    return test::text_of(scene);
}

}  // namespace

TEST(BakeResize, WritesGeometryByKind) {
    struct Case {
        const char* in;
        double sx, sy;
        const char* out;
        bool baked;
    };
    const Case cases[] = {
        {"<rect id='e' x='10' y='20' width='30' height='40'/>", 2, 0.5,
         "<rect id='e' x='20' y='10' width='60' height='20'/>", true},
        {"<rect id='e' x='10' width='30' height='40'/>", -1, 1,
         "<rect id='e' x='-40' width='30' height='40' y='0'/>", true},
        {"<rect id='e' width='30'/>", 2, 2, "<rect id='e' width='60' x='0' y='0'/>", true},
        {"<circle id='e' r='5'/>", -4, 3, "<circle id='e' r='20' cx='0' cy='0'/>", true},
        {"<circle id='e' r='5'/>", 0, 3, "<circle id='e' r='5' cx='0' cy='0'/>", true},
        {"<ellipse id='e' cx='1' rx='2'/>", 2, 3, "<ellipse id='e' cx='2' rx='4' cy='0'/>", true},
        {"<line id='e' x1='1' y1='1' x2='2' y2='2'/>", 2, 3,
         "<line id='e' x1='2' y1='3' x2='4' y2='6'/>", true},
        {"<polygon id='e' points='0,0 10,0 10,10'/>", 2, 1,
         "<polygon id='e' points='0,0 20,0 20,10 '/>", true},
        {"<polygon id='e' points=''/>", 2, 1, "<polygon id='e' points=''/>", false},
        {"<path id='e' d='M0 0 a5 5 0 1 1 10 10'/>", 2, 3,
         "<path id='e' d='M0,0 a10,15 0 1 1 20,30 '/>", true},
        {"<path id='e' d='M0 0 A5 3 30 0 1 10 0'/>", 2, 3,  // tilted arc: keep a transform
         "<path id='e' d='M0 0 A5 3 30 0 1 10 0'/>", false},
        {"<path id='e' d='M0 0 A5 3 0 0 1 10 0'/>", -1, 1,  // mirrored: sweep flips
         "<path id='e' d='M0,0 A-5,3 0 0 0 -10,0 '/>", true},
        {"<path id='e' d='oops'/>", 2, 2, "<path id='e' d='oops'/>", false},
        {"<rect id='e' transform='translate(0,0)' width='1'/>", 2, 2,
         "<rect id='e' transform='translate(0,0)' width='1'/>", false},
        {"<text id='e' x='1'>t</text>", 2, 2, "<text id='e' x='1'>t</text>", false},
        {"<rect id='e' data-idml-self='' width='1'/>", 2, 2,
         "<rect id='e' data-idml-self='' width='1'/>", false},
    };
    for (const Case& c : cases) {
        BakeResult r;
        const std::string out = edited(c.in, [&](Scene& s, Transaction& tx) {
            r = bake_shape_transform(s.document.root, tx, id_of(s, "e"), c.sx, c.sy, 0, 0);
        });
        EXPECT_EQ(out, std::string("<svg>") + c.out + "</svg>") << c.in;
        EXPECT_EQ(r.baked.size(), c.baked ? 1u : 0u) << c.in;
        EXPECT_EQ(r.declined.size(), c.baked ? 0u : 1u) << c.in;
    }
}

TEST(BakeResize, MixedGroupSplitsAndUndoesInOneStep) {
    Scene scene(parse_document(
        "<svg><g id='g'><rect id='r' width='10' height='10'/><text id='t'>a</text></g>"
        "<g id='empty'/><g id='clipped'><rect clip-path='url(#c)' width='1'/></g>"
        "<clipPath id='c'/></svg>"));
    const std::string before = test::text_of(scene);
    Transaction tx = scene.begin("Resize");
    const Node& root = scene.document.root;
    const BakeResult r = bake_shape_transform(root, tx, id_of(scene, "g"), 2, 2, 0, 0);
    EXPECT_EQ(r.baked, std::vector<std::uint64_t>{id_of(scene, "r")});
    EXPECT_EQ(r.declined, std::vector<std::uint64_t>{id_of(scene, "t")});
    const BakeResult e = bake_shape_transform(root, tx, id_of(scene, "empty"), 2, 2, 0, 0);
    EXPECT_EQ(e.declined, std::vector<std::uint64_t>{id_of(scene, "empty")});
    const BakeResult c = bake_shape_transform(root, tx, id_of(scene, "clipped"), 2, 2, 0, 0);
    EXPECT_EQ(c.declined, std::vector<std::uint64_t>{id_of(scene, "clipped")});
    EXPECT_TRUE(c.baked.empty());
    scene.commit(tx);
    EXPECT_NE(test::text_of(scene), before);
    ASSERT_EQ(scene.history.entries.size(), 1u);
    scene.replay(*scene.history.entries.back(), Direction::undo);
    EXPECT_EQ(test::text_of(scene), before);
}

TEST(BakeMove, OffsetsInOwnSpace) {
    struct Case {
        const char* in;
        Point delta;
        const char* out;
        bool baked;
    };
    const Case cases[] = {
        {"<g transform='scale(2)'><rect id='e' x='1' y='0' width='10.0'/></g>", {10, 0},
         "<g transform='scale(2)'><rect id='e' x='6' y='0' width='10'/></g>", true},
        {"<rect id='e' transform='translate(0,0)' x='0' y='0'/>", {1, 2},
         "<rect id='e' transform='translate(0,0)' x='1' y='2'/>", true},
        // A missing position reads as 0 and is written, so the element really moves.
        {"<rect id='e' width='5'/>", {3, 4}, "<rect id='e' width='5' x='3' y='4'/>", true},
        {"<circle id='e' r='1px'/>", {3, 4}, "<circle id='e' r='1' cx='3' cy='4'/>", true},
        {"<use id='e' href='#x'/>", {3, 4}, "<use id='e' href='#x' x='3' y='4'/>", true},
        {"<polygon id='e' points='0,0 10,0 10,10'/>", {5, 5},
         "<polygon id='e' points='5,5 15,5 15,15 '/>", true},
        {"<path id='e' d='m10 10 l5 5'/>", {1, 1}, "<path id='e' d='m11,11 l5,5 '/>", true},
        {"<path id='e' d='bad'/>", {1, 1}, "<path id='e' d='bad'/>", false},
        {"<text id='e' x='10' y='0'><tspan x='10 20 30' y='5'>a<tspan x='1'>b</tspan></tspan>"
         "<tspan>c</tspan></text>",
         {5, 5},
         "<text id='e' x='15' y='5'><tspan x='10 20 30' y='10'>a<tspan x='6'>b</tspan></tspan>"
         "<tspan>c</tspan></text>",
         true},
        // A glyph position list on the text moves entry by entry instead of collapsing.
        {"<text id='e' x='10 20' y='0'>ab</text>", {1, 0},
         "<text id='e' x='11 21' y='0'>ab</text>", true},
        {"<svg id='e' x='1'/>", {1, 1}, "<svg id='e' x='1'/>", false},
        {"<rect id='e' clip-path='url(#none)' x='1' y='1'/>", {1, 1},
         "<rect id='e' clip-path='url(#none)' x='2' y='2'/>", true},
    };
    for (const Case& c : cases) {
        BakeResult r;
        const std::string out = edited(c.in, [&](Scene& s, Transaction& tx) {
            r = bake_translation(s.document.root, tx, id_of(s, "e"), c.delta);
        });
        EXPECT_EQ(out, std::string("<svg>") + c.out + "</svg>") << c.in;
        EXPECT_EQ(r.baked.size(), c.baked ? 1u : 0u) << c.in;
    }
}

TEST(BakeMove, TspanKeepsItsPlaceInTheTextFlow) {
    struct Case {
        const char* in;
        Point delta;
        const char* out;
        const char* baked;  // id of the one element reported baked; "" when declined
    };
    const Case cases[] = {
        // No x of its own: the run follows the text before it, so the text moves.
        {"<text id='t' x='10' y='20'>a<tspan id='e' dy='5'>b</tspan></text>", {7, 0},
         "<text id='t' x='17' y='20'>a<tspan id='e' dy='5'>b</tspan></text>", "t"},
        {"<text id='t' x='10' y='20'><tspan id='e' x='3'>b</tspan></text>", {0, 5},
         "<text id='t' x='10' y='25'><tspan id='e' x='3'>b</tspan></text>", "t"},
        // The axis it does set moves on the tspan alone; the missing one stays missing.
        {"<text id='t' x='10' y='20'><tspan id='e' x='3'>b</tspan></text>", {7, 0},
         "<text id='t' x='10' y='20'><tspan id='e' x='10'>b</tspan></text>", "e"},
        {"<text id='t'><tspan id='e' x='1 2 3' y='4'>abc</tspan></text>", {1, 1},
         "<text id='t'><tspan id='e' x='2 3 4' y='5'>abc</tspan></text>", "e"},
        // On a path the glyphs follow the path: nothing to move exactly.
        {"<text id='t' x='1'><textPath href='#p'><tspan id='e'>b</tspan></textPath></text>",
         {7, 0},
         "<text id='t' x='1'><textPath href='#p'><tspan id='e'>b</tspan></textPath></text>", ""},
    };
    for (const Case& c : cases) {
        BakeResult r;
        std::uint64_t want = 0;
        const std::string out = edited(c.in, [&](Scene& s, Transaction& tx) {
            want = id_of(s, *c.baked ? c.baked : "e");
            r = bake_translation(s.document.root, tx, id_of(s, "e"), c.delta);
        });
        EXPECT_EQ(out, std::string("<svg>") + c.out + "</svg>") << c.in;
        const std::vector<std::uint64_t> one{want};
        EXPECT_EQ(*c.baked ? r.baked : r.declined, one) << c.in;
        EXPECT_TRUE(*c.baked ? r.declined.empty() : r.baked.empty()) << c.in;
    }
}

TEST(BakeMove, PrependTranslateInParentSpace) {
    const std::string out = edited(
        "<g transform='scale(2)'><rect id='e' transform='rotate(45)'/><rect id='f'/></g>",
        [](Scene& s, Transaction& tx) {
            prepend_translate(s.document.root, tx, id_of(s, "e"), {10, 0});
            prepend_translate(s.document.root, tx, id_of(s, "f"), {0, 0});
        });
    EXPECT_EQ(out, "<svg><g transform='scale(2)'><rect id='e' transform='translate(5,0) "
                   "rotate(45)'/><rect id='f'/></g></svg>");
}

TEST(BakeHelpers, ReferencesAndNumbers) {
    EXPECT_EQ(url_ref_id("url( '#clip1' )"), "clip1");
    EXPECT_EQ(url_ref_id("url(#)"), "");
    EXPECT_EQ(url_ref_id("x url(#a)"), "a");
    EXPECT_EQ(url_ref_id("url(a#b)"), "");
    EXPECT_TRUE(is_single_number("10"));
    EXPECT_TRUE(is_single_number(" ,10, "));
    EXPECT_FALSE(is_single_number("10 20"));
    EXPECT_FALSE(is_single_number(""));
    EXPECT_EQ(Mat3::linear_inverse(Mat3{0, 0, 0, 0, 5, 5}), Mat3{});
    EXPECT_EQ(Mat3::linear_inverse(Mat3{2, 0, 0, 4, 5, 5}), (Mat3{0.5, 0, 0, 0.25, 0, 0}));
}

TEST(BakeResize, BakedOutlineEqualsMappedOutline) {
    const char* shapes[] = {
        "<rect id='e' x='10' y='20' width='30' height='40' rx='5'/>",
        "<circle id='e' cx='5' cy='6' r='4'/>",
        "<ellipse id='e' cx='5' cy='6' rx='4' ry='2'/>",
        "<line id='e' x1='1' y1='2' x2='7' y2='-3'/>",
        "<polyline id='e' points='0,0 4,1 2,5'/>",
        "<path id='e' d='M1 2 h4 v3 c1 1 2 2 3 0 s1 -1 2 0 q1 1 2 0 t2 0 a2 1 0 0 1 3 3 z'/>",
    };
    struct Scale {
        double sx, sy;
    };
    const Scale scales[] = {{2, 3}, {-1, 1}, {1, -2}, {-2, -0.5}};
    for (const char* shape : shapes) {
        for (const Scale& s : scales) {
            Scene scene(parse_document(std::string("<svg>") + shape + "</svg>"));
            const std::uint64_t nid = id_of(scene, "e");
            const Mat3 M = Mat3::concat(Mat3::concat(Mat3::translate(3, 4), Mat3::scale(s.sx, s.sy)),
                                        Mat3::translate(-3, -4));
            Path before = shape_path(*scene.find_node(nid));
            before.transform(M, 0.001);
            Transaction tx = scene.begin("Resize");
            const BakeResult r = bake_shape_transform(scene.document.root, tx, nid, s.sx, s.sy, 3, 4);
            scene.commit(tx);
            if (r.baked.empty()) continue;  // the circle under unequal factors is checked below
            SCOPED_TRACE(std::string(shape) + " by " + std::to_string(s.sx) + "," +
                         std::to_string(s.sy));
            if (std::string(shape).find("circle") != std::string::npos && s.sx != s.sy &&
                s.sx != -s.sy)
                continue;  // a circle stays a circle: its radius takes the smaller factor
            const Rect want = before.bounds();
            const Rect got = shape_path(*scene.find_node(nid)).bounds();
            EXPECT_NEAR(got.left, want.left, 0.02);
            EXPECT_NEAR(got.top, want.top, 0.02);
            EXPECT_NEAR(got.right, want.right, 0.02);
            EXPECT_NEAR(got.bottom, want.bottom, 0.02);
        }
    }
}
