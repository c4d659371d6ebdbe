#include "svgscene/geometry/bake_paint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "svgscene/geometry/bake_shape.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "tests/svgscene/core/scene_support.h"

using namespace svgscene;

namespace {

std::uint64_t id_of(Scene& scene, const char* id) {
    const Node* n = find_element_by_id(scene.document.root, id);
    return n ? n->nid : 0;
}

// Moves the listed elements by delta the way the move commit does: bake, then paint servers.
std::string moved(const std::string& body, std::vector<const char*> ids, Point delta) {
    Scene scene(parse_document("<svg>" + body + "</svg>"));
    Transaction tx = scene.begin("Move");
    std::vector<std::uint64_t> baked;
    for (const char* id : ids) {
        const BakeResult r = bake_translation(scene.document.root, tx, id_of(scene, id), delta);
        baked.insert(baked.end(), r.baked.begin(), r.baked.end());
    }
    bake_paint_transform(scene.document.root, tx, baked, delta);
    scene.commit(tx);
    return test::text_of(scene);
}

const char* kGrad = "<linearGradient id='lg' gradientUnits='userSpaceOnUse'/>";

}  // namespace

TEST(BakePaint, TranslatesUserSpaceServers) {
    struct Case {
        std::string body;
        std::vector<const char*> ids;
        Point delta;
        std::string out;
    };
    const Case cases[] = {
        {std::string(kGrad) + "<rect id='a' x='0' y='0' fill='url(#lg)'/>", {"a"}, {10, 5},
         "<linearGradient id='lg' gradientUnits='userSpaceOnUse' "
         "gradientTransform='matrix(1,0,0,1,10,5)'/><rect id='a' x='10' y='5' fill='url(#lg)'/>"},
        {"<radialGradient id='lg' gradientUnits='userSpaceOnUse' gradientTransform='scale(2)'/>"
         "<rect id='a' x='0' y='0' fill='url(#lg)'/>",
         {"a"}, {10, 5},
         "<radialGradient id='lg' gradientUnits='userSpaceOnUse' "
         "gradientTransform='matrix(2,0,0,2,10,5)'/><rect id='a' x='10' y='5' fill='url(#lg)'/>"},
        {"<linearGradient id='lg'/><rect id='a' x='0' y='0' fill='url(#lg)'/>", {"a"}, {10, 5},
         "<linearGradient id='lg'/><rect id='a' x='10' y='5' fill='url(#lg)'/>"},
        {"<pattern id='lg' patternUnits='objectBoundingBox'/><rect id='a' x='0' y='0' "
         "fill='url(#lg)'/>",
         {"a"}, {10, 5},
         "<pattern id='lg' patternUnits='objectBoundingBox'/><rect id='a' x='10' y='5' "
         "fill='url(#lg)'/>"},
        {std::string(kGrad) + "<rect id='a' x='0' y='0' fill=' url(#lg)'/>", {"a"}, {10, 5},
         std::string(kGrad) + "<rect id='a' x='10' y='5' fill=' url(#lg)'/>"},
        {std::string(kGrad) + "<g transform='scale(2)'><rect id='a' x='0' y='0' "
         "fill='url(#lg)'/></g>",
         {"a"}, {10, 0},
         "<linearGradient id='lg' gradientUnits='userSpaceOnUse' "
         "gradientTransform='matrix(1,0,0,1,5,0)'/><g transform='scale(2)'><rect id='a' x='5' "
         "y='0' fill='url(#lg)'/></g>"},
        {std::string(kGrad) + "<rect id='a' x='0' y='0' fill='url(#lg)'/>", {"a"}, {0, 0},
         std::string(kGrad) + "<rect id='a' x='0' y='0' fill='url(#lg)'/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moved(c.body, c.ids, c.delta), "<svg>" + c.out + "</svg>") << c.body;
}

TEST(BakePaint, SharedServerIsSplitOffOnce) {
    const std::string body = std::string("<defs>") + kGrad +
                             "</defs><rect id='a' x='0' y='0' fill='url(#lg)'/>"
                             "<rect id='b' x='0' y='0' fill='url(#lg)'/>"
                             "<rect id='c' x='0' y='0' fill='url(#lg)'/>";
    EXPECT_EQ(moved(body, {"a", "b"}, {10, 5}),
              "<svg><defs><linearGradient id='lg' gradientUnits='userSpaceOnUse'/>"
              "<linearGradient id='svg_1' gradientUnits='userSpaceOnUse' "
              "gradientTransform='matrix(1,0,0,1,10,5)'/></defs>"
              "<rect id='a' x='10' y='5' fill='url(#svg_1)'/>"
              "<rect id='b' x='10' y='5' fill='url(#svg_1)'/>"
              "<rect id='c' x='0' y='0' fill='url(#lg)'/></svg>");
}

TEST(BakePaint, FillUrlIds) {
    struct Case {
        const char* fill;
        const char* id;
    };
    const Case cases[] = {{"url(#g1)", "g1"},       {"url('#g1')", "g1"}, {"url(#g1) red", "g1"},
                          {"url( #g1)", "g1"},      {" url(#g1)", ""},    {"url(g1)", ""},
                          {"url(#a b )", "a b"},    {"red", ""}};
    for (const Case& c : cases) EXPECT_EQ(fill_url_id(c.fill), c.id) << c.fill;
}

TEST(StrokeScaling, WidthsFollowAResize) {
    struct Case {
        const char* in;
        double factor;
        const char* out;
    };
    const Case cases[] = {
        {"<rect id='e' stroke='#000'/>", 2, "<rect id='e' stroke='#000' stroke-width='2'/>"},
        {"<rect id='e' stroke='none' stroke-width='3'/>", 2,
         "<rect id='e' stroke='none' stroke-width='6'/>"},
        {"<rect id='e'/>", 2, "<rect id='e'/>"},
        {"<rect id='e' stroke='red' vector-effect='non-scaling-stroke'/>", 2,
         "<rect id='e' stroke='red' vector-effect='non-scaling-stroke'/>"},
        {"<rect id='e' stroke='red' stroke-width='3'/>", 1.0000005,
         "<rect id='e' stroke='red' stroke-width='3'/>"},
    };
    for (const Case& c : cases) {
        Scene scene(parse_document(std::string("<svg>") + c.in + "</svg>"));
        Transaction tx = scene.begin("Resize");
        scale_stroke_widths(scene.document.root, tx, {id_of(scene, "e")}, c.factor);
        scene.commit(tx);
        EXPECT_EQ(test::text_of(scene), std::string("<svg>") + c.out + "</svg>") << c.in;
    }
    EXPECT_TRUE(scale_strokes_enabled());
    EXPECT_FALSE(transform_patterns_enabled());
}

TEST(StrokeScaling, ResizeCommitScalesByGeometricMean) {
    // What the resize commit runs: bake, then scale strokes by sqrt(|sx*sy|), in one step.
    Scene scene(parse_document(
        "<svg><rect id='e' width='10' height='10' stroke='red' stroke-width='2'/></svg>"));
    const std::string before = test::text_of(scene);
    Transaction tx = scene.begin("Resize");
    const BakeResult r = bake_shape_transform(scene.document.root, tx, id_of(scene, "e"), 2, 8, 0, 0);
    if (scale_strokes_enabled())
        scale_stroke_widths(scene.document.root, tx, r.baked, std::sqrt(std::fabs(2.0 * 8.0)));
    scene.commit(tx);
    EXPECT_EQ(test::text_of(scene), "<svg><rect id='e' width='20' height='80' stroke='red' "
                                    "stroke-width='8' x='0' y='0'/></svg>");
    scene.replay(*scene.history.entries.back(), Direction::undo);
    EXPECT_EQ(test::text_of(scene), before);
}
