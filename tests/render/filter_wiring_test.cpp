// Filter effects as data: the graph a filter element builds, regions and subregions, the value
// rules of the primitives and shader effects, and the reduced-quality levels.
#include <gtest/gtest.h>

#include "render/filter_effects.h"
#include "svgscene/core/xml_reader.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "tests/render/render_fixture.h"

namespace {

using namespace svgscene;

struct Parsed {
    Document doc;
    ElementIndex ids;
    explicit Parsed(const std::string& body) : doc(parse_document(render_test::svg_doc(body))) {
        ids.build(doc.root);
    }
    const Node& operator[](const std::string& id) const { return *ids.ids.at(id); }
};

std::string chain_text(const std::string& filter_body, bool fast = false,
                       const std::string& attrs = "") {
    Parsed p("<filter id=\"f\"" + attrs + ">" + filter_body + "</filter>");
    bool unknown = false;
    auto chain = build_filter_chain(p["f"], Rect{0, 0, 100, 50}, 800, 600, unknown, fast);
    return (chain ? gfx::describe_filter(chain) : std::string("none")) + (unknown ? " !" : "");
}

TEST(FilterWiring, ChainGraphs) {
    struct Case {
        const char* filter;
        const char* attrs;
        const char* graph;
    } cases[] = {
        {"", "", "none"},
        {"<desc>x</desc>", "", "none"},
        {R"x(<feOffset dx="2"/>)x", "", "to_srgb(offset(2,0;to_linear(source)))"},
        {R"x(<feOffset dx="2"/>)x", R"x( color-interpolation-filters="sRGB")x", "offset(2,0;source)"},
        {R"x(<feOffset dx="2"/>)x", R"x( color-interpolation-filters="auto")x", "offset(2,0;source)"},
        {R"x(<feOffset dx="2" style="color-interpolation-filters: sRGB"/>)x", "", "offset(2,0;source)"},
        // The first without `in` reads the source, the next the previous result.
        {R"x(<feGaussianBlur stdDeviation="3 0"/><feOffset dx="1"/>)x", R"x( color-interpolation-filters="sRGB")x",
         "offset(1,0;blur(3,0;source))"},
        // A result defined further down reads as the source; a repeated name reads the later.
        {R"x(<feOffset in="later" dx="1"/><feOffset dx="5" result="later"/>)x", R"x( color-interpolation-filters="sRGB")x",
         "offset(5,0;offset(1,0;source))"},
        {R"x(<feOffset dx="1" result="a"/><feOffset dx="2" result="a"/><feOffset in="a" dx="3"/>)x",
         R"x( color-interpolation-filters="sRGB")x", "offset(3,0;offset(2,0;offset(1,0;source)))"},
        // BackgroundImage and FillPaint are the source; "sourcegraphic" is an unknown name.
        {R"x(<feOffset in="BackgroundImage"/>)x", R"x( color-interpolation-filters="sRGB")x", "offset(0,0;source)"},
        {R"x(<feOffset in="FillPaint"/>)x", R"x( color-interpolation-filters="sRGB")x", "offset(0,0;source)"},
        {R"x(<feOffset in="sourcegraphic"/>)x", R"x( color-interpolation-filters="sRGB")x", "offset(0,0;source)"},
        {R"x(<feOffset in="SourceAlpha"/>)x", R"x( color-interpolation-filters="sRGB")x", "offset(0,0;matrix(source))"},
        // Unbuilt names pass their input through and raise the flag.
        {R"x(<feBlend in="SourceGraphic"/><feImage/>)x", R"x( color-interpolation-filters="sRGB")x", "none !"},
        {R"x(<feMerge/>)x", R"x( color-interpolation-filters="sRGB")x", "merge()"},
        {R"x(<feFlood flood-color="red"/>)x", "", "to_srgb(flood(#FFFF0000))"},
        // An out-of-range primitive is empty: the chain then draws unfiltered.
        {R"x(<feMorphology radius="-1"/>)x", R"x( color-interpolation-filters="sRGB")x", "none"},
        {R"x(<feComponentTransfer><feFuncR type="identity"/></feComponentTransfer>)x",
         R"x( color-interpolation-filters="sRGB")x", "offset(0,0;source)"},
        {"", R"x( data-ovra-sksl="grain")x", "effect(2;source)"},
        {R"x(<feOffset/>)x", R"x( data-ovra-sksl="sepia" color-interpolation-filters="sRGB")x", "offset(0,0;source) !"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chain_text(c.filter, false, c.attrs), c.graph) << c.filter << c.attrs;
    }
    // Level 1 builds blurs with zero deviation.
    EXPECT_EQ(chain_text(R"x(<feGaussianBlur stdDeviation="4"/>)x", true, R"x( color-interpolation-filters="sRGB")x"),
              "blur(0,0;source)");
}

TEST(FilterWiring, RegionsAndSubregions) {
    Parsed p(R"x(<filter id="a"/><filter id="b" filterUnits="userSpaceOnUse"/>)x"
             R"x(<filter id="c" filterUnits="userSpaceOnUse" x="10" width="50%"/>)x");
    auto same = [](const Rect& r, double l, double t, double rt, double b) {
        return r.left == l && r.top == t && r.right == rt && r.bottom == b;
    };
    EXPECT_TRUE(same(filter_region(p["a"], Rect{0, 0, 100, 50}, 800, 600), -10, -5, 110, 55));
    EXPECT_TRUE(same(filter_region(p["b"], Rect{0, 0, 100, 50}, 800, 600), -80, -60, 880, 660));
    Rect c = filter_region(p["c"], Rect{0, 0, 100, 50}, 800, 600);
    EXPECT_EQ(c.left, 10);
    EXPECT_EQ(c.right, 410);
    Parsed q(R"x(<filter id="f"><feOffset id="o" x="5"/><feFlood id="fl"/></filter>)x");
    FilterBuild build;
    build.region = Rect{0, 0, 100, 100};
    Rect s = primitive_subregion(q["o"], build);
    EXPECT_TRUE(same(s, 5, 0, 105, 100));
    // Bounding-box primitive units: the deviation scales by the box.
    Parsed r(R"x(<filter id="f" primitiveUnits="objectBoundingBox" color-interpolation-filters="sRGB">)x"
             R"x(<FEGAUSSIANBLUR stdDeviation="2"/></filter>)x");
    bool unknown = false;
    auto chain = build_filter_chain(r["f"], Rect{0, 0, 100, 50}, 800, 600, unknown, false);
    ASSERT_TRUE(chain);
    EXPECT_EQ(gfx::describe_filter(chain), "blur(200,100;source)");
}

TEST(FilterPrimitives, ValueRules) {
    using V = std::vector<double>;
    auto identity = color_matrix_for("matrix", {});
    EXPECT_EQ(color_matrix_for("saturate", {}), identity);
    EXPECT_EQ(color_matrix_for("hueRotate", {}), identity);
    EXPECT_EQ(color_matrix_for("matrix", V(19, 0.5)), identity);
    auto lum = color_matrix_for("luminanceToAlpha", {});
    EXPECT_FLOAT_EQ(lum[15], 0.2126f);
    EXPECT_FLOAT_EQ(lum[18], 0.f);
    EXPECT_EQ(color_matrix_for("Saturate", {0.5}), lum);  // case matters: an unknown type
    EXPECT_FLOAT_EQ(color_matrix_for("saturate", {0})[0], 0.213f);
    EXPECT_EQ(composite_blend_mode(" XOR "), gfx::BlendMode::xor_);
    EXPECT_EQ(composite_blend_mode("lighter"), gfx::BlendMode::src_over);

    Parsed p(R"x(<feFuncA id="t1" type="table" tableValues="1"/>)x"
             R"x(<feFuncA id="d" type="discrete" tableValues="0 1"/>)x"
             R"x(<feFuncA id="g" type="gamma" amplitude="2"/>)x"
             R"x(<feFuncA id="l" type="linear" slope="0.5" intercept="0.25"/>)x"
             R"x(<feFuncA id="t" type="table" tableValues="0 1 0"/>)x"
             R"x(<feFlood id="f1" flood-color="rgba(255,0,0,0.5)" flood-opacity="0.5"/>)x"
             R"x(<feFlood id="f2" flood-color="currentColor"/><feFlood id="f3" flood-opacity="50%"/>)x");
    auto t1 = transfer_table(p["t1"]);
    EXPECT_EQ(t1[0], 255);
    auto d = transfer_table(p["d"]);
    EXPECT_EQ(d[127], 0);
    EXPECT_EQ(d[128], 255);
    EXPECT_EQ(transfer_table(p["g"])[128], 255);
    EXPECT_EQ(transfer_table(p["l"])[255], 191);
    auto t = transfer_table(p["t"]);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[255], 0);
    EXPECT_GE(t[127], 253);
    EXPECT_EQ(flood_color(p["f1"]), 0x80FF0000u);
    EXPECT_EQ(flood_color(p["f2"]), 0xFF000000u);
    EXPECT_EQ(flood_color(p["f3"]) >> 24, 128u);
}

TEST(FilterPrimitives, ParametersOfTheHeavyPrimitives) {
    Parsed p(R"x(<filter id="f" color-interpolation-filters="sRGB">)x"
             R"x(<feConvolveMatrix id="c8" kernelMatrix="1 1 1 1 1 1 1 1"/>)x"
             R"x(<feConvolveMatrix id="c2" order="2" kernelMatrix="1 2 3 4" targetX="2"/>)x"
             R"x(<feConvolveMatrix id="z" kernelMatrix="1 -1 0 0 0 0 0 0 0"/>)x"
             R"x(<feConvolveMatrix id="o2" order="2" kernelMatrix="1 2 3 4"/>)x"
             R"x(<feDisplacementMap id="dm" scale="10" xChannelSelector="r"/>)x"
             R"x(<feTurbulence id="tb" baseFrequency="0.05" numOctaves="-2" stitchTiles="stitch" width="0.4"/>)x"
             R"x(<feDropShadow id="ds"/>)x"
             R"x(<feSpecularLighting id="sl"><feSpotLight limitingConeAngle="x"/></feSpecularLighting>)x"
             R"x(</filter>)x");
    FilterBuild build;
    build.region = Rect{0, 0, 30, 40};
    build.bbox = Rect{0, 0, 30, 40};
    bool unknown = false;
    auto make = [&](const char* id) {
        FilterColorSpace space = FilterColorSpace::srgb;
        return build_filter_primitive(p[id], space, primitive_subregion(p[id], build), build, unknown);
    };
    EXPECT_FALSE(make("c8"));
    EXPECT_FALSE(make("c2"));
    auto z = make("z");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->gain, 1);  // a kernel summing to 0 divides by 1
    auto o2 = make("o2");
    ASSERT_TRUE(o2);
    EXPECT_EQ(o2->target_x, 1);
    EXPECT_EQ(o2->kernel.front(), 4);  // turned by 180 degrees
    build.primitive_units_bbox = true;
    auto dm = make("dm");
    ASSERT_TRUE(dm);
    EXPECT_NEAR(dm->scale, 10 * 50 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(dm->x_channel, gfx::FilterChannel::a);
    build.primitive_units_bbox = false;
    auto tb = make("tb");
    ASSERT_TRUE(tb);
    EXPECT_EQ(tb->octaves, 0);
    EXPECT_FALSE(tb->stitch);
    auto ds = make("ds");
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->dx, 2);
    EXPECT_EQ(ds->x, 2);
    EXPECT_EQ(ds->argb, 0xFF000000u);
    auto sl = make("sl");
    ASSERT_TRUE(sl);
    EXPECT_EQ(sl->cutoff, 180);
    EXPECT_FALSE(unknown);
}

TEST(ShaderEffects, Parameters) {
    Parsed p(R"x(<filter id="a" data-ovra-sksl="Duotone"/>)x"
             R"x(<filter id="b" data-ovra-sksl="grain" data-ovra-sksl-amount="2"/>)x"
             R"x(<filter id="c" data-ovra-sksl="grain" data-ovra-sksl-amount="-1"/>)x"
             R"x(<filter id="d" data-ovra-sksl="grain" data-ovra-sksl-amount="abc"/>)x"
             R"x(<filter id="e" data-ovra-sksl="halftone" data-ovra-sksl-cell="0.5" data-ovra-sksl-ink="currentColor"/>)x"
             R"x(<filter id="g" data-ovra-sksl="sepia"/>)x");
    ShaderEffectParams a = read_shader_effect(p["a"]);
    EXPECT_EQ(a.kind, 1);
    EXPECT_EQ(a.shadow_color, 0xFF000000u);
    EXPECT_EQ(a.highlight_color, 0xFFFFFFFFu);
    EXPECT_EQ(read_shader_effect(p["b"]).amount, 1);
    EXPECT_EQ(read_shader_effect(p["c"]).amount, 0);
    EXPECT_EQ(read_shader_effect(p["d"]).amount, 0.35);
    ShaderEffectParams e = read_shader_effect(p["e"]);
    EXPECT_EQ(e.cell, 1);
    EXPECT_EQ(e.ink_color, 0xFF000000u);
    EXPECT_EQ(e.angle, 45);
    auto f = apply_shader_effect(e, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(f->dir[0]), static_cast<float>(std::cos(M_PI / 4)));
    ShaderEffectParams g = read_shader_effect(p["g"]);
    EXPECT_EQ(g.kind, 0);
    EXPECT_TRUE(g.unknown_name);
    EXPECT_EQ(shader_effect_program(3)->kind, 3);
}

// Renders the element with the given transparency level; returns the pass statistics.
render_test::Rendered at_level(const std::string& body, int level, int w = 40, int h = 40) {
    return render_test::render_svg(render_test::svg_doc(body, w, h), w, h, 0xFFFFFFFF,
                                   [&](SceneRenderer& r) { r.display.transparency = level; });
}

TEST(FilterEffects, ReferencesNotesAndLevels) {
    const std::string blur = R"x(<filter id="b"><feGaussianBlur stdDeviation="4"/></filter>)x";
    const std::string turb = R"x(<filter id="t"><feOffset dx="1"/><feTurbulence baseFrequency="0.1"/></filter>)x";
    struct Case {
        std::string body;
        int level;
        int filters;
        const char* note;
    } cases[] = {
        {R"x(<rect width="10" height="10" filter=""/>)x", 3, 0, nullptr},
        {R"x(<rect width="10" height="10" filter="NONE"/>)x", 3, 0, nullptr},
        {R"x(<rect width="10" height="10" filter="url(#missing)"/>)x", 3, 0, "filter-unresolved"},
        {R"x(<g id="g"/><rect width="10" height="10" filter="url(#g)"/>)x", 3, 0, "filter-unresolved"},
        {blur + R"x(<rect width="10" height="10" filter="url(#b)"/>)x", 3, 1, nullptr},
        {blur + R"x(<rect width="10" height="10" filter="url(#b)"/>)x", 0, 0, nullptr},
        {turb + R"x(<rect width="10" height="10" filter="url(#t)"/>)x", 2, 0, nullptr},
        {turb + R"x(<rect width="10" height="10" filter="url(#t)"/>)x", 3, 1, nullptr},
        {R"x(<filter id="u"><feBlend/><feImage/></filter><rect width="10" height="10" filter="url(#u)"/>)x",
         3, 1, "filter-primitive"},
    };
    for (const Case& c : cases) {
        auto r = at_level(c.body, c.level);
        EXPECT_EQ(r.stats.filters, c.filters) << c.body << " at " << c.level;
        if (c.note) {
            EXPECT_EQ(r.stats.notes[c.note], 1) << c.body;
            EXPECT_EQ(r.stats.notes_total, 1) << c.body;
        } else {
            EXPECT_EQ(r.stats.notes_total, 0) << c.body;
        }
    }
    // At level 1 the blur costs nothing: the rectangle's edge stays sharp.
    std::string sharp = blur + R"x(<rect x="10" y="10" width="20" height="20" fill="black" filter="url(#b)"/>)x";
    EXPECT_TRUE(render_test::near(at_level(sharp, 1).surface->pixel(10, 20), 0xFF000000u, 2));
    EXPECT_FALSE(render_test::near(at_level(sharp, 3).surface->pixel(10, 20), 0xFF000000u, 40));
}

// A filter inside a faded element's layer (recorded first, replayed when the layer closes)
// still blurs.
TEST(FilterEffects, FilterInsideAFadedLayerStillApplies) {
    auto r = at_level(R"x(<filter id="b" color-interpolation-filters="sRGB"><feGaussianBlur stdDeviation="3"/></filter>)x"
                      R"x(<g opacity="0.5"><rect x="10" y="10" width="20" height="20" fill="black" filter="url(#b)"/></g>)x",
                      3);
    EXPECT_TRUE(render_test::near(r.surface->pixel(20, 20), 0xFF808080u, 3));
    EXPECT_FALSE(render_test::near(r.surface->pixel(8, 20), 0xFFFFFFFFu, 5));  // blurred out
    EXPECT_EQ(r.stats.filters, 1);
}

// Under a rotation the filter keeps its user-space directions: a horizontal-only blur of an
// element turned by 90 degrees blurs vertically on the page, and its offset moves it down.
TEST(FilterEffects, RotatedElementsKeepTheirFilterDirections) {
    auto r = at_level(
        R"x(<filter id="f" x="-1" y="-1" width="3" height="3" color-interpolation-filters="sRGB">)x"
        R"x(<feGaussianBlur stdDeviation="4 0"/><feOffset dx="6"/></filter>)x"
        R"x(<g transform="rotate(90 40 40)"><rect x="30" y="30" width="20" height="20" fill="black" filter="url(#f)"/></g>)x",
        3, 80, 80);
    // The rectangle covers 30..50 both ways on the page; the offset moves it to y 36..56.
    EXPECT_TRUE(render_test::near(r.surface->pixel(40, 46), 0xFF000000u, 2));
    EXPECT_FALSE(render_test::near(r.surface->pixel(40, 33), 0xFFFFFFFFu, 10));  // blurred in
    EXPECT_FALSE(render_test::near(r.surface->pixel(40, 59), 0xFFFFFFFFu, 10));
    EXPECT_TRUE(render_test::near(r.surface->pixel(28, 46), 0xFFFFFFFFu, 1));  // sharp sides
    EXPECT_TRUE(render_test::near(r.surface->pixel(51, 46), 0xFFFFFFFFu, 1));
}

TEST(FilterEffects, ShapeCutByTheVisibleRectangleShowsTheSamePixels) {
    const std::string body =
        R"x(<filter id="s"><feDropShadow dx="6" dy="4" stdDeviation="3"/></filter>)x"
        R"x(<rect x="30" y="20" width="20" height="30" fill="#3060c0" filter="url(#s)"/>)x";
    std::string svg = render_test::svg_doc(body, 80, 80);
    auto whole = render_test::render_svg(svg, 80, 80);
    // The same page seen through a window whose left edge cuts the shape at x = 40.
    Document doc = parse_document(svg);
    auto surface = gfx::Surface::create(40, 80);
    surface->clear(0xFFFFFFFF);
    SceneRenderer renderer(&doc);
    gfx::Canvas canvas(*surface);
    canvas.translate(-40, 0);
    Rect none;
    renderer.render_simple(&canvas, &none, false);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(surface->pixel(x, y), whole.surface->pixel(x + 40, y)) << x << "," << y;
        }
    }
}

}  // namespace
