// Group compositing against the W3C compositing formulas computed here: the blend modes, the
// Porter-Duff set with plus and modulate, knockout, isolation and overprint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/render/render_fixture.h"

namespace {

using render_test::rgba;
using render_test::render_svg;
using render_test::svg_doc;
using C3 = std::array<double, 3>;

double lum(const C3& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

C3 clip_color(C3 c) {
    double l = lum(c);
    double n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0) v = l + (v - l) * l / (l - n);
        if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

C3 set_lum(C3 c, double l) {
    double d = l - lum(c);
    for (double& v : c) v += d;
    return clip_color(c);
}

double sat(const C3& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

C3 set_sat(C3 c, double s) {
    int imax = 0, imin = 0;
    for (int i = 1; i < 3; ++i) {
        if (c[i] > c[imax]) imax = i;
        if (c[i] < c[imin]) imin = i;
    }
    if (imax == imin) return {0, 0, 0};
    int imid = 3 - imax - imin;
    C3 out{};
    out[imid] = (c[imid] - c[imin]) * s / (c[imax] - c[imin]);
    out[imax] = s;
    out[imin] = 0;
    return out;
}

double separable(const std::string& mode, double b, double s) {
    auto multiply = [](double x, double y) { return x * y; };
    auto screen = [](double x, double y) { return x + y - x * y; };
    auto hard = [&](double bb, double ss) {
        return ss <= 0.5 ? multiply(bb, 2 * ss) : screen(bb, 2 * ss - 1);
    };
    if (mode == "multiply") return multiply(b, s);
    if (mode == "screen") return screen(b, s);
    if (mode == "overlay") return hard(s, b);
    if (mode == "darken") return std::min(b, s);
    if (mode == "lighten") return std::max(b, s);
    if (mode == "color-dodge") return b == 0 ? 0 : s >= 1 ? 1 : std::min(1.0, b / (1 - s));
    if (mode == "color-burn") return b >= 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0, (1 - b) / s);
    if (mode == "hard-light") return hard(b, s);
    if (mode == "soft-light") {
        if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
        double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return b + (2 * s - 1) * (d - b);
    }
    if (mode == "difference") return std::fabs(b - s);
    return b + s - 2 * b * s;  // exclusion
}

C3 blend(const std::string& mode, const C3& b, const C3& s) {
    if (mode == "hue") return set_lum(set_sat(s, sat(b)), lum(b));
    if (mode == "saturation") return set_lum(set_sat(b, sat(s)), lum(b));
    if (mode == "color") return set_lum(s, lum(b));
    if (mode == "luminosity") return set_lum(b, lum(s));
    return {separable(mode, b[0], s[0]), separable(mode, b[1], s[1]), separable(mode, b[2], s[2])};
}

const C3 kBackdrop{204 / 255.0, 77 / 255.0, 128 / 255.0};  // #cc4d80
const C3 kSource{51 / 255.0, 153 / 255.0, 230 / 255.0};    // #3399e6
const double kSourceAlpha = 153 / 255.0;                   // fill-opacity 0.6

TEST(BlendModes, MatchTheCompositingFormulas) {
    const char* modes[] = {"multiply", "screen", "overlay", "darken", "lighten",
                           "color-dodge", "color-burn", "hard-light", "soft-light",
                           "difference", "exclusion", "hue", "saturation", "color",
                           "luminosity"};
    for (const char* mode : modes) {
        for (const char* how : {"attr", "style", "porter"}) {
            std::string attr = std::string(how) == "attr"    ? std::string("mix-blend-mode=\"") + mode + "\""
                               : std::string(how) == "style" ? std::string("style=\"mix-blend-mode: ") + mode + "\""
                                                             : std::string("data-ovra-blend=\"bogus\" mix-blend-mode=\" ") + mode + " \"";
            std::string body = R"x(<rect width="40" height="40" fill="#cc4d80"/><g )x" + attr +
                               R"x(><rect x="10" y="10" width="20" height="20" fill="#3399e6" fill-opacity="0.6"/></g>)x";
            auto r = render_svg(svg_doc(body), 40, 40);
            ASSERT_TRUE(r.cairo_ok);
            C3 mixed = blend(mode, kBackdrop, kSource);
            auto p = rgba(r.surface->pixel(20, 20));
            int got[3] = {p.r, p.g, p.b};
            for (int i = 0; i < 3; ++i) {
                double want = ((1 - kSourceAlpha) * kBackdrop[i] + kSourceAlpha * mixed[i]) * 255;
                EXPECT_NEAR(got[i], want, 3) << mode << " " << how << " channel " << i;
            }
            auto outside = rgba(r.surface->pixel(5, 5));
            EXPECT_EQ(outside.r, 204) << mode;
        }
    }
}

// Premultiplied Porter-Duff: result = source × Fa + backdrop × Fb.
TEST(PorterDuff, MatchTheOperatorTable) {
    const double as = 0.6, ab = 0.8;
    const C3 cs{0, 0, 1}, cb{1, 0, 0};  // blue source over red backdrop
    struct Case {
        const char* keyword;
        double fa, fb;
    } cases[] = {{"clear", 0, 0},          {"src", 1, 0},
                 {"dst", 0, 1},            {"dst-over", 1 - ab, 1},
                 {"src-in", ab, 0},        {"dst-in", 0, as},
                 {"src-out", 1 - ab, 0},   {"dst-out", 0, 1 - as},
                 {"src-atop", ab, 1 - as}, {"dst-atop", 1 - ab, as},
                 {"xor", 1 - ab, 1 - as},  {"plus", 1, 1},
                 {"src-over", 1, 1 - as}};
    for (const Case& c : cases) {
        std::string body = R"x(<rect width="40" height="40" fill="red" fill-opacity="0.8"/><g data-ovra-blend="  )x" +
                           std::string(c.keyword) +
                           R"x( " mix-blend-mode="multiply"><rect width="40" height="40" fill="blue" fill-opacity="0.6"/></g>)x";
        auto r = render_svg(svg_doc(body), 40, 40, 0x00000000);
        ASSERT_TRUE(r.cairo_ok) << c.keyword;
        std::uint32_t px = r.surface->pixel(20, 20);
        double a = std::min(1.0, as * c.fa + ab * c.fb);
        double red = std::min(1.0, as * cs[0] * c.fa + ab * cb[0] * c.fb);
        double blue = std::min(1.0, as * cs[2] * c.fa + ab * cb[2] * c.fb);
        EXPECT_NEAR(static_cast<int>(px >> 24), a * 255, 2) << c.keyword;
        EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), red * 255, 2) << c.keyword;
        EXPECT_NEAR(static_cast<int>(px & 0xFF), blue * 255, 2) << c.keyword;
    }
}

TEST(PorterDuff, ModulateMultipliesEveryChannelAndAlpha) {
    // Premultiplied source (0.6 alpha grey 0.5) times premultiplied backdrop (0.8 alpha white).
    std::string body =
        R"x(<rect width="40" height="40" fill="white" fill-opacity="0.8"/><g data-ovra-blend="modulate"><rect x="10" y="10" width="20" height="20" fill="#808080" fill-opacity="0.6"/></g>)x";
    auto r = render_svg(svg_doc(body), 40, 40, 0x00000000);
    ASSERT_TRUE(r.cairo_ok);
    std::uint32_t px = r.surface->pixel(20, 20);
    double sa = 153 / 255.0, sc = 128 / 255.0 * sa, ba = 204 / 255.0, bc = ba;
    EXPECT_NEAR(static_cast<int>(px >> 24), sa * ba * 255, 1);
    EXPECT_NEAR(static_cast<int>(px & 0xFF), sc * bc * 255, 1);
    // The layer spans the clip: where the source is empty, the backdrop is cleared.
    EXPECT_EQ(r.surface->pixel(2, 2) >> 24, 0u);
}

TEST(GroupCompositing, KnockoutIsolationAndOverprint) {
    const std::string pair =
        R"x(<rect x="5" y="5" width="20" height="20" fill="red" opacity="0.5"/><rect x="15" y="15" width="20" height="20" fill="blue" opacity="0.5"/>)x";
    auto plain = render_svg(svg_doc("<g>" + pair + "</g>"), 40, 40);
    auto knockout = render_svg(svg_doc(R"x(<g data-ovra-knockout=" ON ">)x" + pair + "</g>"), 40, 40);
    auto refused = render_svg(svg_doc(R"x(<g data-ovra-knockout="0" data-knockout="true">)x" + pair + "</g>"), 40, 40);
    auto legacy = render_svg(svg_doc(R"x(<g data-knockout="on">)x" + pair + "</g>"), 40, 40);
    // In the overlap the later child replaces the earlier: half blue over white.
    EXPECT_TRUE(render_test::near(knockout.surface->pixel(20, 20), 0xFF7F7FFF, 2));
    EXPECT_TRUE(render_test::near(legacy.surface->pixel(20, 20), 0xFF7F7FFF, 2));
    EXPECT_TRUE(render_test::near(plain.surface->pixel(20, 20), 0xFF7F3FBF, 2));
    EXPECT_EQ(refused.surface->pixel(20, 20), plain.surface->pixel(20, 20));
    // Outside the overlap each child is as it was.
    EXPECT_EQ(knockout.surface->pixel(8, 8), plain.surface->pixel(8, 8));
    // The knockout layer, a punch and a paint layer per child, and each child's opacity layer
    // when it paints (the punch draws at full opacity).
    EXPECT_EQ(knockout.stats.opacity_layers, 7);

    // Isolation keeps a multiplying child from reaching the backdrop behind the group.
    const std::string backdrop = R"x(<rect width="40" height="40" fill="#808080"/>)x";
    const std::string child = R"x(<rect x="10" y="10" width="20" height="20" fill="white" mix-blend-mode="multiply"/>)x";
    auto open = render_svg(svg_doc(backdrop + "<g>" + child + "</g>"), 40, 40);
    auto isolated = render_svg(svg_doc(backdrop + R"x(<g style="isolation:isolate">)x" + child + "</g>"), 40, 40);
    EXPECT_TRUE(render_test::near(open.surface->pixel(20, 20), 0xFF808080, 1));
    EXPECT_TRUE(render_test::near(isolated.surface->pixel(20, 20), 0xFFFFFFFF, 1));
    // Opacity and isolation make one layer, not two.
    auto both = render_svg(svg_doc(R"x(<g opacity="0.5" isolation="isolate">)x" + child + "</g>"), 40, 40);
    EXPECT_EQ(both.stats.opacity_layers, 1);

    // Overprint preview multiplies the paint into what lies below.
    const std::string over =
        R"x(<rect width="40" height="40" fill="yellow"/><rect x="10" y="10" width="20" height="20" fill="cyan" data-idml-overprint-fill="true"/>)x";
    auto preview = render_svg(svg_doc(over), 40, 40, 0xFFFFFFFF,
                              [](svgscene::SceneRenderer& sr) { sr.overprint_preview = true; });
    auto normal = render_svg(svg_doc(over), 40, 40);
    EXPECT_TRUE(render_test::near(preview.surface->pixel(20, 20), 0xFF00FF00, 1));
    EXPECT_TRUE(render_test::near(normal.surface->pixel(20, 20), 0xFF00FFFF, 1));
    // A paint blend keyword wins; "normal" falls through to overprint.
    auto keyword = render_svg(
        svg_doc(R"x(<rect width="40" height="40" fill="yellow"/><rect x="10" y="10" width="20" height="20" fill="cyan" data-ovra-fill-blend="normal" data-idml-overprint-fill="1"/>)x"),
        40, 40, 0xFFFFFFFF, [](svgscene::SceneRenderer& sr) { sr.overprint_preview = true; });
    EXPECT_TRUE(render_test::near(keyword.surface->pixel(20, 20), 0xFF00FF00, 1));
}

TEST(GroupCompositing, TransparencyOffDrawsOpaqueAndClipPathsClip) {
    const std::string body =
        R"x(<rect width="40" height="40" fill="white"/><g opacity="0.3" mix-blend-mode="multiply"><rect width="40" height="40" fill="red"/></g>)x";
    auto fast = render_svg(svg_doc(body), 40, 40, 0xFFFFFFFF,
                           [](svgscene::SceneRenderer& sr) { sr.display.transparency = 0; });
    EXPECT_TRUE(render_test::near(fast.surface->pixel(20, 20), 0xFFFF0000, 0));
    EXPECT_EQ(fast.stats.opacity_layers, 0);
    auto clipped = render_svg(
        svg_doc(R"x(<defs><clipPath id="c"><rect x="10" y="10" width="10" height="10"/></clipPath></defs><g clip-path="url(#c)"><rect width="40" height="40" fill="red"/></g>)x"),
        40, 40);
    EXPECT_TRUE(render_test::near(clipped.surface->pixel(15, 15), 0xFFFF0000, 0));
    EXPECT_TRUE(render_test::near(clipped.surface->pixel(25, 25), 0xFFFFFFFF, 0));
    EXPECT_EQ(clipped.stats.clips, 1);
    EXPECT_TRUE(clipped.cairo_ok);
}

}  // namespace
