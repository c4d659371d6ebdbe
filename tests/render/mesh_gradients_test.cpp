// Mesh gradients: the step measure, parsing and placing, both drawing forms, the raster cache
// and hostile meshes that must finish quickly in bounded memory.
#include "render/mesh_gradients.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/render_context.h"
#include "svgscene/core/xml_reader.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "tests/render/render_fixture.h"

namespace {

using namespace svgscene;

TEST(PatchCurveMeasure, Cases) {
    struct Case {
        std::array<Point, 4> q;
        double expected;
    } cases[] = {
        {{{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}, 0},
        {{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, 18},
        {{{{0, 0}, {0, 0}, {0.5, 0}, {0.5, 0}}}, 1.125},
        {{{{0, 0}, {0, 0}, {1, 0}, {1, 0}}}, 4.5},
        {{{{0, 0}, {0, 0}, {0, 0}, {1, 0}}}, 18},
        {{{{0, 0}, {1, 2}, {5, 3}, {4, 0}}}, 180},
        {{{{4, 0}, {5, 3}, {1, 2}, {0, 0}}}, 180},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(patch_curve_measure(c.q), c.expected);
    EXPECT_TRUE(std::isnan(patch_curve_measure({{{NAN, 0}, {0, 0}, {0, 0}, {0, 0}}})));
}

struct Mesh {
    Document doc;
    ElementIndex ids;
    explicit Mesh(const std::string& body) : doc(parse_document(render_test::svg_doc(body))) {
        ids.build(doc.root);
    }
    const Node& m() const { return *ids.ids.at("m"); }
};

std::string one_patch(const std::string& attrs, double unit, const std::string& colour = "#f00") {
    auto s = [&](double x, double y) { return std::to_string(x * unit) + "," + std::to_string(y * unit); };
    return "<meshgradient id=\"m\" x=\"0\" y=\"0\"" + attrs + "><meshrow><meshpatch>"
           "<stop path=\"l" + s(1, 0) + "\" stop-color=\"" + colour + "\"/>"
           "<stop path=\"l" + s(0, 1) + "\" stop-color=\"rgb(0, 255,0)\"/>"
           "<stop path=\"l" + s(-1, 0) + "\" stop-color=\"#0000ff\" stop-opacity=\"0.5\"/>"
           "<stop path=\"l" + s(0, -1) + "\" stop-color=\"red\"/>"
           "</meshpatch></meshrow></meshgradient>";
}

TEST(MeshGradients, ParseAndPlace) {
    Mesh user(one_patch("", 100));
    std::vector<MeshPatch> patches;
    ASSERT_TRUE(mesh_patches(user.m(), Rect{50, 50, 150, 150}, patches));
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_NEAR(patches[0].points[0].x, 50, 1e-9);  // the corner rectangle mapped onto the box
    EXPECT_NEAR(patches[0].points[6].x, 150, 1e-9);
    EXPECT_NEAR(patches[0].points[6].y, 150, 1e-9);
    const auto& c = patches[0].colors;
    EXPECT_EQ(c[0], (std::array<double, 4>{255, 0, 0, 255}));  // #f00
    EXPECT_EQ(c[1], (std::array<double, 4>{0, 255, 0, 255}));  // rgb()
    EXPECT_EQ(c[2], (std::array<double, 4>{0, 0, 255, 128}));  // opacity 0.5
    EXPECT_EQ(c[3], (std::array<double, 4>{0, 0, 0, 0}));      // a colour name is no colour
    Mesh bbox(one_patch(" gradientUnits=\"objectBoundingBox\"", 1));
    ASSERT_TRUE(mesh_patches(bbox.m(), Rect{10, 20, 30, 60}, patches));
    EXPECT_NEAR(patches[0].points[6].x, 30, 1e-9);
    EXPECT_NEAR(patches[0].points[6].y, 60, 1e-9);
    // Written in lower case it is user space: the unit square is stretched onto the box too,
    // so the outcome matches; a gradientTransform tells the two apart.
    Mesh lower(one_patch(" gradientUnits=\"objectboundingbox\" gradientTransform=\"translate(5 0)\"", 1));
    ASSERT_TRUE(mesh_patches(lower.m(), Rect{10, 20, 30, 60}, patches));
    EXPECT_NEAR(patches[0].points[0].x, 15, 1e-9);
    Mesh bad(R"x(<meshgradient id="m"><meshrow><meshpatch><stop path="C 1 0 2 0"/></meshpatch></meshrow></meshgradient>)x");
    EXPECT_FALSE(parse_mesh_gradient(bad.m()).ok);
    Mesh none(R"x(<meshgradient id="m"/>)x");
    EXPECT_FALSE(parse_mesh_gradient(none.m()).ok);
}

TEST(MeshGradients, TwoByTwoMeshSharesEdgesAndCorners) {
    Mesh mesh(R"x(<meshgradient id="m" x="0" y="0"><meshrow>)x"
              R"x(<meshpatch><stop path="l 10 0" stop-color="#100"/><stop path="l 0 10" stop-color="#200"/><stop path="l -10 0" stop-color="#300"/><stop path="l 0 -10" stop-color="#400"/></meshpatch>)x"
              R"x(<meshpatch><stop path="l 10 0" stop-color="#f00"/><stop path="l 0 10" stop-color="#500"/><stop path="l -10 0" stop-color="#600"/></meshpatch>)x"
              R"x(</meshrow><meshrow>)x"
              R"x(<meshpatch><stop path="l 0 10" stop-color="#f00"/><stop path="l -10 0" stop-color="#700"/><stop path="l 0 -10" stop-color="#800"/></meshpatch>)x"
              R"x(<meshpatch><stop path="l 0 10" stop-color="#f00"/><stop path="l -10 0" stop-color="#900"/></meshpatch>)x"
              R"x(</meshrow></meshgradient>)x");
    MeshGrid g = parse_mesh_gradient(mesh.m());
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(g.rows, 2);
    ASSERT_EQ(g.columns, 2);
    EXPECT_EQ(g.point(6, 6).x, 20);
    EXPECT_EQ(g.point(6, 6).y, 20);
    // The first stops of the last three patches give no colour.
    EXPECT_EQ(g.color(0, 1)[0], 2 * 17);
    EXPECT_EQ(g.color(0, 2)[0], 5 * 17);
    EXPECT_EQ(g.color(1, 2)[0], 6 * 17);
    EXPECT_EQ(g.color(2, 2)[0], 9 * 17);
    EXPECT_EQ(g.color(2, 1)[0], 7 * 17);
    EXPECT_EQ(g.color(2, 0)[0], 8 * 17);
}

render_test::Rendered draw_mesh(const std::string& mesh, const std::string& shape, bool gpu) {
    return render_test::render_svg(render_test::svg_doc("<defs>" + mesh + "</defs>" + shape, 40, 40),
                                   40, 40, 0xFFFFFFFF, [&](SceneRenderer& r) { r.gpu_mesh = gpu; });
}

TEST(MeshGradients, BothFormsPaintTheCorners) {
    const std::string mesh = one_patch("", 100, "#f00");
    for (bool gpu : {false, true}) {
        auto r = draw_mesh(mesh, R"x(<rect x="4" y="4" width="32" height="32" fill="url(#m)"/>)x", gpu);
        EXPECT_EQ(r.stats.meshes, 1) << gpu;
        auto top_left = render_test::rgba(r.surface->pixel(5, 5));
        auto top_right = render_test::rgba(r.surface->pixel(34, 5));
        EXPECT_GT(top_left.r, 200) << gpu;
        EXPECT_LT(top_left.g, 60) << gpu;
        EXPECT_GT(top_right.g, 200) << gpu;
        EXPECT_TRUE(render_test::near(r.surface->pixel(2, 2), 0xFFFFFFFFu, 0)) << gpu;
        // The fill opacity fades the mesh as a whole.
        auto faded = draw_mesh(mesh, R"x(<rect x="4" y="4" width="32" height="32" fill="url(#m)" fill-opacity="0.5"/>)x", gpu);
        auto half = render_test::rgba(faded.surface->pixel(5, 5));
        EXPECT_GT(half.r, 220) << gpu;
        EXPECT_NEAR(half.g, 128 + top_left.g / 2, 20) << gpu;
        // A stroke painted with the mesh keeps to the stroke.
        auto s = draw_mesh(mesh, R"x(<rect x="4" y="4" width="32" height="32" fill="none" stroke="url(#m)" stroke-width="2"/>)x", gpu);
        EXPECT_TRUE(render_test::near(s.surface->pixel(20, 20), 0xFFFFFFFFu, 0)) << gpu;
        EXPECT_FALSE(render_test::near(s.surface->pixel(4, 20), 0xFFFFFFFFu, 10)) << gpu;
    }
    // A mesh that fails draws nothing, not the fallback colour.
    auto failed = draw_mesh(R"x(<meshgradient id="m"><meshrow><meshpatch><stop path="C 1 0 2 0"/></meshpatch></meshrow></meshgradient>)x",
                            R"x(<rect x="4" y="4" width="32" height="32" fill="url(#m)"/>)x", false);
    EXPECT_TRUE(render_test::near(failed.surface->pixel(20, 20), 0xFFFFFFFFu, 0));
    EXPECT_EQ(failed.stats.notes["mesh"], 1);
}

TEST(MeshGradients, RasterIsCachedPerElementAndBox) {
    Mesh mesh(one_patch("", 100));
    std::unordered_map<std::uint64_t, MeshCacheEntry> cache;
    RenderStats stats;
    Ctx ctx;
    ctx.mesh_cache = &cache;
    ctx.stats = &stats;
    const Node& m = mesh.m();
    ASSERT_NE(m.nid, 0u);
    auto image = [&](const Rect& box) {
        EXPECT_TRUE(mesh_gradient_shader(ctx, m, box));
        return cache.at(m.nid).image;
    };
    auto first = image(Rect{4, 4, 36, 36});
    EXPECT_EQ(image(Rect{4, 4, 36, 36}), first);
    EXPECT_NE(image(Rect{4, 4, 36.01, 36}), first);
    EXPECT_EQ(stats.meshes, 3);
    Mesh tiny(one_patch("", 100));
    MeshRaster r = rasterize_mesh_gradient(tiny.m(), Rect{0, 0, 0.4, 0.4});
    EXPECT_EQ(r.width, 1);
    EXPECT_EQ(r.height, 1);
}

TEST(MeshGradients, HostileMeshesStayBounded) {
    // A huge box: the raster is capped and drawn scaled.
    Mesh big(one_patch("", 100));
    MeshRaster r = rasterize_mesh_gradient(big.m(), Rect{0, 0, 100000, 50});
    EXPECT_EQ(r.width, kMaxMeshRasterSide);
    EXPECT_EQ(r.height, 50);
    // A huge first row over many rows is refused before any grid is made.
    std::string row = "<meshrow>";
    for (int i = 0; i < 2000; ++i) row += "<meshpatch/>";
    row += "</meshrow>";
    std::string rows;
    for (int i = 0; i < 20; ++i) rows += "<meshrow/>";
    Mesh wide("<meshgradient id=\"m\">" + row + rows + "</meshgradient>");
    EXPECT_FALSE(parse_mesh_gradient(wide.m()).ok);
    // Control points far outside the raster are skipped, not halved down to pixels.
    Mesh far(R"x(<meshgradient id="m" gradientUnits="objectBoundingBox"><meshrow><meshpatch>)x"
             R"x(<stop path="C 1e7 -1e7 -1e7 1e7 1 0" stop-color="#f00"/><stop path="C 1e9 0 1e9 1 0 1" stop-color="#0f0"/>)x"
             R"x(<stop path="C -1e9 1e9 1e9 -1e9 -1 0" stop-color="#00f"/><stop path="l 0 -1" stop-color="#fff"/>)x"
             R"x(</meshpatch></meshrow></meshgradient>)x");
    MeshRaster f = rasterize_mesh_gradient(far.m(), Rect{0, 0, 200, 200});
    EXPECT_TRUE(f.image);
}

TEST(MeshGradients, GpuSettingIsReadOnce) {
    bool first = OVRAGPUMeshEnabled();
    EXPECT_EQ(OVRAGPUMeshEnabled(), first);
}

}  // namespace
