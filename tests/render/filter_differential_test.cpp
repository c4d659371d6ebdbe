// Plain-SVG filters and masks drawn by the renderer and by rsvg-convert must agree within a
// tolerance. Left out because the renderer deliberately differs from SVG there: a flood under
// linearRGB (the flood colour is not linearised first), BackgroundImage and the paint inputs
// (read as the source graphic), masks whose content is translucent (coverage is the luminance
// of the unpremultiplied colour, ignoring its opacity), and convolution edges at the filter
// region (the layer's edge is the kernel's edge), and a displacement map under linearRGB (the map
// is converted into the displaced image's space).
#include <gtest/gtest.h>

#include <string>

#include "tests/render/rsvg_reference.h"

namespace {

constexpr int kSize = 96;

TEST(FilterDifferential, PlainSvgFiltersAgreeWithTheReference) {
    if (!render_test::reference_available()) GTEST_SKIP() << "rsvg-convert is not installed";
    const std::string shape =
        R"x(<rect x="24" y="24" width="48" height="48" fill="#c04020" filter="url(#f)"/>)x";
    struct Case {
        const char* name;
        std::string filter;
        double mean = 2.5;
    } cases[] = {
        {"blur", R"x(<feGaussianBlur stdDeviation="4"/>)x"},
        {"blur_small", R"x(<feGaussianBlur stdDeviation="1.2 0.6"/>)x"},
        {"offset", R"x(<feOffset dx="7" dy="-5"/>)x"},
        {"flood_srgb", R"x(<feFlood flood-color="teal" flood-opacity="0.6" color-interpolation-filters="sRGB"/>)x"},
        {"color_matrix", R"x(<feColorMatrix type="hueRotate" values="120"/>)x"},
        {"saturate", R"x(<feColorMatrix type="saturate" values="0.2"/>)x"},
        {"component_transfer", R"x(<feComponentTransfer><feFuncR type="table" tableValues="0 0.2 1"/><feFuncG type="gamma" amplitude="1.5" exponent="0.5"/><feFuncB type="discrete" tableValues="0.2 0.8"/></feComponentTransfer>)x"},
        {"composite", R"x(<feOffset dx="10" dy="10" result="o"/><feComposite in="SourceGraphic" in2="o" operator="xor"/>)x"},
        {"arithmetic", R"x(<feOffset dx="10" dy="10" result="o"/><feComposite in="SourceGraphic" in2="o" operator="arithmetic" k1="0.5" k2="0.5" k3="0.5"/>)x"},
        {"merge", R"x(<feOffset dx="8" dy="8" result="a"/><feColorMatrix in="SourceGraphic" type="saturate" values="0" result="b"/><feMerge><feMergeNode in="a"/><feMergeNode in="b"/></feMerge>)x"},
        {"drop_shadow", R"x(<feGaussianBlur in="SourceAlpha" stdDeviation="3"/><feOffset dx="5" dy="5" result="s"/><feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge>)x"},
        {"morphology", R"x(<feMorphology operator="dilate" radius="4 2"/>)x"},
        {"erode", R"x(<feMorphology radius="5"/>)x"},
        {"convolution", R"x(<feConvolveMatrix order="3" kernelMatrix="1 2 1 0 0 0 -1 -2 -1" divisor="1" bias="0.5" preserveAlpha="true"/>)x"},
        {"lighting", R"x(<feGaussianBlur in="SourceAlpha" stdDeviation="2"/><feDiffuseLighting surfaceScale="4" diffuseConstant="1" lighting-color="white"><feDistantLight azimuth="45" elevation="45"/></feDiffuseLighting>)x", 6},
        {"specular", R"x(<feGaussianBlur in="SourceAlpha" stdDeviation="2"/><feSpecularLighting surfaceScale="3" specularConstant="1" specularExponent="8"><fePointLight x="20" y="20" z="40"/></feSpecularLighting><feComposite in2="SourceAlpha" operator="in"/>)x", 6},
        {"displacement", R"x(<feTurbulence baseFrequency="0.05" numOctaves="2" seed="3" result="t" color-interpolation-filters="sRGB"/><feDisplacementMap color-interpolation-filters="sRGB" in="SourceGraphic" in2="t" scale="10" xChannelSelector="R" yChannelSelector="G"/>)x", 6},
        {"turbulence", R"x(<feTurbulence type="fractalNoise" baseFrequency="0.08" numOctaves="3" seed="7" color-interpolation-filters="sRGB"/>)x", 4},
        {"tile", R"x(<feOffset x="24" y="24" width="16" height="16" dx="0" dy="0"/><feTile/>)x"},
    };
    qv::test::TempDir dir;
    for (const Case& c : cases) {
        std::string svg = render_test::svg_doc(
            "<defs><filter id=\"f\">" + c.filter + "</filter></defs>" + shape, kSize, kSize);
        render_test::Diff d;
        if (!render_test::diff_with_reference(svg, c.name, kSize, dir, d)) continue;
        EXPECT_LT(d.mean, c.mean) << c.name;
        EXPECT_LT(d.far_share, 0.03) << c.name;
    }
}

TEST(FilterDifferential, OpaqueMasksAgreeWithTheReference) {
    if (!render_test::reference_available()) GTEST_SKIP() << "rsvg-convert is not installed";
    std::string svg = render_test::svg_doc(
        R"x(<defs><linearGradient id="g"><stop offset="0" stop-color="black"/><stop offset="1" stop-color="white"/></linearGradient>)x"
        R"x(<mask id="m"><rect x="0" y="0" width="96" height="96" fill="url(#g)"/><circle cx="48" cy="48" r="12" fill="black"/></mask></defs>)x"
        R"x(<rect x="8" y="8" width="80" height="80" fill="navy" mask="url(#m)"/>)x",
        kSize, kSize);
    qv::test::TempDir dir;
    render_test::Diff d;
    if (!render_test::diff_with_reference(svg, "mask", kSize, dir, d)) return;
    EXPECT_LT(d.mean, 2.5);
    EXPECT_LT(d.far_share, 0.03);
}

}  // namespace
