// Gradients and patterns: colours sampled from rendered scenes against colours computed here
// from the gradient geometry, the stop rules, the print-output bake, pattern tiles, and paint
// servers that paint with themselves.
#include <gtest/gtest.h>

#include <cmath>

#include "render/gradients.h"
#include "render/patterns.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::near;
using render_test::render_svg;
using render_test::svg_doc;

struct Stop {
    double offset;
    std::uint32_t argb;
};

std::uint32_t lerp_stops(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().offset) return stops.front().argb;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        if (t <= stops[i + 1].offset) {
            double span = stops[i + 1].offset - stops[i].offset;
            double f = span > 0 ? (t - stops[i].offset) / span : 1;
            std::uint32_t out = 0;
            for (int s = 0; s < 32; s += 8) {
                double a = (stops[i].argb >> s) & 0xFF, b = (stops[i + 1].argb >> s) & 0xFF;
                out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * f)) << s;
            }
            return out;
        }
    }
    return stops.back().argb;
}

double tile(double t, const std::string& spread) {
    if (spread == "repeat") return t - std::floor(t);
    if (spread == "reflect") {
        double m = t - 2 * std::floor(t / 2);
        return m > 1 ? 2 - m : m;
    }
    return std::clamp(t, 0.0, 1.0);
}

// The largest t with |p − c(t)| = r(t) and r(t) ≥ 0 for circles (c0, r0) → (c1, r1); NaN when
// none (the two-circle gradient covers the point nowhere).
double conical_t(double px, double py, double x0, double y0, double r0, double x1, double y1, double r1) {
    double cdx = x1 - x0, cdy = y1 - y0, dr = r1 - r0, pdx = px - x0, pdy = py - y0;
    double a = cdx * cdx + cdy * cdy - dr * dr;
    double b = pdx * cdx + pdy * cdy + r0 * dr;
    double c = pdx * pdx + pdy * pdy - r0 * r0;
    std::vector<double> roots;
    if (std::fabs(a) < 1e-12) {
        roots.push_back(c / (2 * b));
    } else {
        double disc = b * b - a * c;
        if (disc < 0) return NAN;
        roots.push_back((b + std::sqrt(disc)) / a);
        roots.push_back((b - std::sqrt(disc)) / a);
    }
    double best = NAN;
    for (double t : roots) {
        if (r0 + t * dr >= 0 && (std::isnan(best) || t > best)) best = t;
    }
    return best;
}

const std::vector<Stop> kRedBlue{{0, 0xFFFF0000}, {1, 0xFF0000FF}};
const char* const kStops = R"x(<stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>)x";

struct GradientCase {
    const char* name;
    std::string element;                              // the gradient's element with its attributes
    std::function<double(double, double)> t_at;       // t at a user point of the 100 × 100 square
    std::string spread;
};

TEST(Gradients, SampledColoursMatchTheGeometryUnderEverySpread) {
    std::vector<GradientCase> cases;
    for (std::string spread : {"pad", "repeat", "reflect"}) {
        std::string sm = " spreadMethod=\"" + spread + "\"";
        cases.push_back({"linear", "<linearGradient id=\"g\" x1=\"0.25\" x2=\"0.5\"" + sm + ">",
                         [](double x, double) { return (x / 100 - 0.25) / 0.25; }, spread});
        cases.push_back({"radial", "<radialGradient id=\"g\" r=\"0.2\"" + sm + ">",
                         [](double x, double y) { return std::hypot(x - 50, y - 50) / 20; }, spread});
        cases.push_back({"focal", "<radialGradient id=\"g\" r=\"0.3\" fx=\"0.4\" fy=\"0.45\"" + sm + ">",
                         [](double x, double y) { return conical_t(x, y, 40, 45, 0, 50, 50, 30); }, spread});
        cases.push_back({"conical",
                         "<radialGradient id=\"g\" data-ovra-gradient-type=\"Conical\" "
                         "data-ovra-conical=\"0.4 0.5 0.05, 0.55 0.5 0.3\"" + sm + ">",
                         [](double x, double y) { return conical_t(x, y, 40, 50, 5, 55, 50, 30); }, spread});
        cases.push_back({"sweep",
                         "<linearGradient id=\"g\" data-ovra-gradient-type=\"sweep\" "
                         "data-ovra-sweep=\"0.5 0.5 0 180\"" + sm + ">",
                         [](double x, double y) {
                             double a = std::atan2(y - 50, x - 50) * 180 / M_PI;
                             if (a < 0) a += 360;
                             return a / 180;
                         },
                         spread});
    }
    for (const GradientCase& c : cases) {
        std::string closing = c.element.find("linear") != std::string::npos ? "</linearGradient>"
                                                                            : "</radialGradient>";
        std::string body = "<defs>" + c.element + kStops + closing +
                           "</defs><rect width=\"100\" height=\"100\" fill=\"url(#g) lime\"/>";
        auto r = render_svg(svg_doc(body, 100, 100), 100, 100);
        EXPECT_EQ(r.stats.gradients, 1) << c.name << " " << c.spread;
        int checked = 0;
        for (int y = 3; y < 100; y += 7) {
            for (int x = 2; x < 100; x += 7) {
                double raw = c.t_at(x + 0.5, y + 0.5);
                if (std::isnan(raw)) continue;
                // Stay away from the seams of repeat and the centre of a sweep.
                double frac = raw - std::floor(raw);
                if (c.spread != "pad" && (frac < 0.04 || frac > 0.96)) continue;
                if (std::hypot(x + 0.5 - 50, y + 0.5 - 50) < 4) continue;
                if (std::string(c.name) == "sweep" && c.spread == "pad" && y < 50 && std::fabs(x + 0.5 - 50) < 3) continue;
                std::uint32_t want = lerp_stops(kRedBlue, tile(raw, c.spread));
                EXPECT_TRUE(near(r.surface->pixel(x, y), want, 3))
                    << c.name << " " << c.spread << " at " << x << "," << y << " t=" << raw << " got "
                    << std::hex << r.surface->pixel(x, y) << " want " << want;
                ++checked;
            }
        }
        EXPECT_GT(checked, 50) << c.name;
    }
}

TEST(Gradients, UnitsTransformAndHrefChains) {
    // User-space units with a gradientTransform; attributes and stops from the referenced element.
    std::string body = R"x(<defs>
        <linearGradient id="base" x1="0" y1="0" x2="0" y2="100" gradientUnits="USERSPACEONUSE">
          <stop offset="0" stop-color="red"/><stop offset="0.5" stop-color="lime"/><stop offset="1" stop-color="blue"/></linearGradient>
        <linearGradient id="g" xlink:href="#base" gradientTransform="rotate(-90 50 50)"/>
        <linearGradient id="v" href="#base" x2="0" y2="1" gradientUnits="objectBoundingBox"/>
      </defs>
      <rect width="100" height="50" fill="url(#g)"/>
      <rect y="50" width="100" height="50" fill="url(#v)"/>)x";
    auto r = render_svg("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "width=\"100\" height=\"100\">" + body + "</svg>", 100, 100);
    std::vector<Stop> rgb{{0, 0xFFFF0000}, {0.5, 0xFF00FF00}, {1, 0xFF0000FF}};
    for (int x : {5, 40, 70, 95}) {
        // rotate(-90) about the centre turns the vertical axis into a horizontal one, running
        // from the left (t = 0) to the right.
        double t = (x + 0.5) / 100;
        EXPECT_TRUE(near(r.surface->pixel(x, 20), lerp_stops(rgb, t), 3)) << x;
    }
    for (int y : {52, 70, 95}) {
        double t = (y + 0.5 - 50) / 50;
        EXPECT_TRUE(near(r.surface->pixel(30, y), lerp_stops(rgb, t), 3)) << y;
    }
}

svgscene::GradientDef collect(const std::string& defs, const std::string& id) {
    static std::vector<std::unique_ptr<svgscene::Document>> keep;
    keep.push_back(std::make_unique<svgscene::Document>(svgscene::parse_document(svg_doc(defs))));
    static svgscene::ClipDefIndex ids;
    ids.build(keep.back()->root);
    svgscene::Ctx ctx;
    ctx.ids = &ids;
    return svgscene::collect_gradient(ctx, *ctx.node_by_id(id));
}

TEST(Gradients, StopRules) {
    struct Case {
        const char* name;
        std::string defs;
        std::vector<std::pair<double, std::uint32_t>> stops;
    } cases[] = {
        {"offsets clamped, percent",
         R"x(<linearGradient id="g"><stop offset="150%" stop-color="red"/><stop offset="-0.5" stop-color="#00f"/><stop offset="50%" style="stop-color: lime; stop-opacity: 0.5"/></linearGradient>)x",
         {{1, 0xFFFF0000}, {0, 0xFF0000FF}, {0.5, 0x8000FF00}}},
        {"currentColor is black", R"x(<linearGradient id="g" color="red"><stop stop-color="currentColor"/><stop offset="1" stop-color="nonsense"/></linearGradient>)x",
         {{0, 0xFF000000}, {1, 0xFF000000}}},
        {"stops of the referenced element", R"x(<linearGradient id="a"><stop stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient><linearGradient id="g" href="#a"/>)x",
         {{0, 0xFFFF0000}, {1, 0xFF0000FF}}},
        {"own single stop wins", R"x(<linearGradient id="a"><stop/><stop/><stop/></linearGradient><radialGradient id="g" href="#a"><stop stop-color="lime"/></radialGradient>)x",
         {{0, 0xFF00FF00}}},
        {"a loop ends", R"x(<linearGradient id="g" href="#h" x1="0.3"/><linearGradient id="h" href="#g" x2="0.7"><stop stop-color="red"/></linearGradient>)x",
         {{0, 0xFFFF0000}}},
    };
    for (const Case& c : cases) {
        svgscene::GradientDef def = collect(c.defs, "g");
        ASSERT_EQ(def.stops.size(), c.stops.size()) << c.name;
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            EXPECT_DOUBLE_EQ(def.stops[i].offset, c.stops[i].first) << c.name << " " << i;
            EXPECT_EQ(def.stops[i].color, c.stops[i].second) << c.name << " " << i;
        }
    }
    svgscene::GradientDef loop = collect(cases[4].defs, "g");
    EXPECT_EQ(loop.attributes["x1"], "0.3");
    EXPECT_EQ(loop.attributes["x2"], "0.7");
    EXPECT_FALSE(loop.radial);
    EXPECT_TRUE(collect(cases[3].defs, "g").radial);
    EXPECT_EQ((svgscene::parse_leading_numbers("1, 2 ,3e1 x 4")), (std::vector<double>{1, 2, 30}));
    EXPECT_EQ(svgscene::spread_tile_mode(" Reflect "), gfx::TileMode::mirror);
    EXPECT_EQ(svgscene::spread_tile_mode("spiral"), gfx::TileMode::clamp);
}

TEST(Gradients, RunningMaximumHardEdgeOneStopAndNoShader) {
    std::string body = R"x(<defs>
        <linearGradient id="hard"><stop offset="0.7" stop-color="red"/><stop offset="0.3" stop-color="blue"/></linearGradient>
        <linearGradient id="one"><stop stop-color="lime"/></linearGradient>
        <radialGradient id="zero" r="0"><stop stop-color="red"/></radialGradient>
        <radialGradient id="flat" data-ovra-gradient-type="conical" data-ovra-conical="0.5 0.5 0 0.5 0.5 0"><stop stop-color="red"/></radialGradient>
      </defs>
      <rect width="100" height="20" fill="url(#hard)"/>
      <rect y="20" width="100" height="20" fill="url(#one)"/>
      <rect y="40" width="100" height="20" fill="url(#zero) yellow"/>
      <rect y="60" width="100" height="20" fill="url(#flat) aqua"/>
      <line y1="90" x2="100" y2="90" stroke="url(#hard)" stroke-width="10"/>)x";
    auto r = render_svg(svg_doc(body, 100, 100), 100, 100);
    EXPECT_TRUE(near(r.surface->pixel(68, 10), 0xFFFF0000, 2));
    EXPECT_TRUE(near(r.surface->pixel(71, 10), 0xFF0000FF, 2));
    EXPECT_TRUE(near(r.surface->pixel(90, 30), 0xFF00FF00, 2));
    EXPECT_TRUE(near(r.surface->pixel(50, 50), 0xFFFFFF00, 0));
    EXPECT_TRUE(near(r.surface->pixel(50, 70), 0xFF00FFFF, 0));
    // A horizontal line has no height: the box maps with a vertical scale of 1.
    EXPECT_TRUE(near(r.surface->pixel(20, 90), 0xFFFF0000, 2));
    EXPECT_TRUE(near(r.surface->pixel(90, 90), 0xFF0000FF, 2));
    EXPECT_EQ(r.stats.gradients, 3);
    EXPECT_EQ(r.stats.notes.count("paint-unresolved"), 0u);
}

TEST(Gradients, FillOpacityAndFoldedOpacity) {
    std::string body = R"x(<defs><linearGradient id="g"><stop stop-color="red"/><stop offset="1" stop-color="red" stop-opacity="0.5"/></linearGradient></defs>
      <rect width="100" height="20" fill="url(#g)" fill-opacity="0.5"/>)x";
    auto r = render_svg(svg_doc(body, 100, 20), 100, 20, 0x00000000);
    EXPECT_NEAR(r.surface->pixel(1, 10) >> 24, 128, 2);
    EXPECT_NEAR(r.surface->pixel(98, 10) >> 24, 64, 2);
}

TEST(Gradients, PrintOutputBakesRepeatReflectAndSweep) {
    svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<linearGradient id="g" x2="0.3" spreadMethod="repeat"><stop stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient><linearGradient id="pad"><stop/></linearGradient>)x"));
    svgscene::ClipDefIndex ids;
    ids.build(doc.root);
    svgscene::Ctx ctx;
    ctx.ids = &ids;
    bool bake = false;
    auto shader = svgscene::build_gradient_shader(ctx, *ctx.node_by_id("g"), svgscene::Rect{0, 0, 100, 50}, 1, &bake);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(bake);
    gfx::Matrix local;
    auto image = svgscene::bake_gradient_image(*shader, svgscene::Rect{0, 0, 100, 50}, &local);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 292u);
    EXPECT_EQ(image->height, 192u);
    EXPECT_DOUBLE_EQ(local.e, -23);
    EXPECT_DOUBLE_EQ(local.a, 0.5);
    image = svgscene::bake_gradient_image(*shader, svgscene::Rect{10, 10, 5010, 20}, &local);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4096u);  // 2 × (5000 + 2 × 758) is beyond the cap
    EXPECT_EQ(image->height, 3052u);
    EXPECT_NEAR(local.a, (5000 + 2 * 758.0) / 4096, 1e-9);

    // Baked and live drawing agree; a pad linear gradient is not baked.
    std::string body = R"x(<defs><linearGradient id="g" x2="0.3" spreadMethod="reflect"><stop stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
        <linearGradient id="p"><stop stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient></defs>
        <rect width="100" height="50" fill="url(#g)"/><rect y="50" width="100" height="50" fill="url(#p)"/>)x";
    auto live = render_svg(svg_doc(body, 100, 100), 100, 100);
    auto baked = render_svg(svg_doc(body, 100, 100), 100, 100, 0xFFFFFFFF,
                            [](svgscene::SceneRenderer& s) { s.pdf_output = true; });
    for (int x = 1; x < 100; x += 9) {
        for (int y : {10, 70}) {
            EXPECT_TRUE(near(baked.surface->pixel(x, y), live.surface->pixel(x, y) | 0xFF000000u, 4))
                << x << "," << y;
        }
    }
    bool pad_bake = true;
    EXPECT_TRUE(svgscene::build_gradient_shader(ctx, *ctx.node_by_id("pad"), svgscene::Rect{}, 1, &pad_bake));
    EXPECT_FALSE(pad_bake);
}

TEST(Patterns, TilesWithUnitsViewBoxTransformAndHref) {
    std::string body = R"x(<defs>
        <pattern id="bbox" width="0.25" height="0.5"><rect width="10" height="10" fill="red"/></pattern>
        <pattern id="vb" patternUnits="userSpaceOnUse" width="40" height="20" viewBox="0 0 10 10"><rect width="10" height="10" fill="blue"/></pattern>
        <pattern id="none" patternUnits="userSpaceOnUse" width="40" height="20" viewBox="0 0 10 10" preserveAspectRatio="none"><rect width="5" height="5" fill="blue"/></pattern>
        <pattern id="moved" href="#base" patternTransform="translate(5 0)" width="20"/>
        <pattern id="base" patternUnits="userSpaceOnUse" width="10" height="20" fill="red"><rect x="5" y="5" width="5" height="5" fill="green"/></pattern>
        <pattern id="singular" patternUnits="userSpaceOnUse" width="20" height="20" patternTransform="scale(0)"><rect width="20" height="20"/></pattern>
        <pattern id="flat" width="0.5"><rect width="20" height="20"/></pattern>
      </defs>
      <rect x="10" y="20" width="200" height="100" fill="url(#bbox)"/>
      <rect y="130" width="200" height="20" fill="url(#vb)"/>
      <rect y="160" width="200" height="20" fill="url(#none)"/>
      <rect y="200" width="200" height="40" fill="url(#moved)"/>
      <rect y="250" width="100" height="20" fill="url(#singular) aqua"/>
      <rect x="100" y="250" width="100" height="20" fill="url(#flat) yellow"/>)x";
    auto r = render_svg(svg_doc(body, 220, 280), 220, 280);
    auto at = [&](int x, int y, std::uint32_t c) {
        EXPECT_TRUE(near(r.surface->pixel(x, y), c, 8)) << x << "," << y << " " << std::hex << r.surface->pixel(x, y);
    };
    // 50 × 50 tiles from (10, 20): the content starts at each tile's corner.
    at(15, 25, 0xFFFF0000);
    at(65, 25, 0xFFFF0000);
    at(15, 75, 0xFFFF0000);
    at(35, 45, 0xFFFFFFFF);
    // viewBox 10 × 10 in a 40 × 20 tile: scaled by 2, centred (x + 10).
    at(5, 140, 0xFFFFFFFF);
    at(20, 140, 0xFF0000FF);
    at(35, 140, 0xFFFFFFFF);
    at(60, 140, 0xFF0000FF);
    // none: scaled by 4 and 2, the 5 × 5 rectangle covers 20 × 10.
    at(15, 165, 0xFF0000FF);
    at(25, 165, 0xFFFFFFFF);
    at(15, 175, 0xFFFFFFFF);
    // The content of the referenced pattern, the own width, shifted by 5: green at 10..15.
    at(12, 207, 0xFF008000);
    at(7, 207, 0xFFFFFFFF);  // fill on the pattern is not inherited: nothing but the rect
    at(32, 207, 0xFF008000);
    at(50, 260, 0xFF00FFFF);
    at(150, 260, 0xFFFFFF00);
    EXPECT_EQ(r.stats.patterns, 4);
}

TEST(Patterns, PatternsPaintingThemselvesFinish) {
    std::string body = R"x(<defs>
        <pattern id="self" patternUnits="userSpaceOnUse" width="10" height="10"><rect width="5" height="5" fill="url(#self) red"/></pattern>
        <pattern id="a" patternUnits="userSpaceOnUse" width="10" height="10"><rect width="5" height="5" fill="url(#b) lime"/></pattern>
        <pattern id="b" patternUnits="userSpaceOnUse" width="10" height="10"><rect width="10" height="10" fill="url(#a) blue"/></pattern>
        <linearGradient id="via" href="#a"/>
      </defs>
      <rect width="40" height="20" fill="url(#self)"/>
      <rect y="20" width="40" height="20" fill="url(#a)"/>)x";
    auto r = render_svg(svg_doc(body, 40, 40), 40, 40);
    // The inner use of the pattern being recorded falls back to its colour.
    EXPECT_TRUE(near(r.surface->pixel(2, 2), 0xFFFF0000, 8));
    EXPECT_TRUE(near(r.surface->pixel(7, 7), 0xFFFFFFFF, 8));
    // a → b → a: the innermost a is cut and paints blue; a's corner shows b.
    EXPECT_TRUE(near(r.surface->pixel(2, 22), 0xFF0000FF, 8));
    EXPECT_TRUE(near(r.surface->pixel(7, 27), 0xFFFFFFFF, 8));
    EXPECT_TRUE(r.cairo_ok);
}

}  // namespace
