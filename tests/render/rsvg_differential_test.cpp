// Plain SVG files drawn by the renderer and by rsvg-convert (a test-only reference) must agree
// within a tolerance. Left out on purpose, because the renderer deliberately differs from SVG
// there: a root viewBox (it sets the viewport size only), units on stroke widths and dash
// values (read as bare numbers), radial gradients with a focal point outside the circle or an
// `fr`, sweep and conical gradients (no SVG form); and where the reference differs: a pattern
// viewBox whose aspect differs from its tile's (the reference shifts the content from where
// the alignment puts it) and symbol content overflowing the instance box (it does not clip).
// Filters and masks have their own table (filter_differential_test).
#include <gtest/gtest.h>

#include <string>

#include "tests/gfx/font_test_config.h"
#include "tests/render/rsvg_reference.h"

namespace {

using render_test::Diff;
using render_test::reference_available;

constexpr int kSize = 96;

TEST(RsvgDifferential, PlainSvgAgreesWithTheReference) {
    if (!reference_available()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"shapes", R"x(<rect x="4" y="4" width="30" height="20" rx="5" fill="#c33"/><circle cx="60" cy="20" r="14" fill="teal"/><ellipse cx="48" cy="60" rx="40" ry="12" fill="rgb(40,80,200)" fill-opacity="0.7"/><polygon points="10,90 30,70 50,90" fill="orange"/>)x"},
        {"curves", R"x(<path d="M10 80 Q 30 10 50 80 T 90 80" fill="none" stroke="navy" stroke-width="3"/><path d="M10 30 C 20 0, 40 0, 50 30 S 80 60, 90 30" fill="none" stroke="crimson" stroke-width="2"/>)x"},
        {"arcs", R"x(<path d="M20 50 A 25 15 30 1 1 70 50 A 10 10 0 0 0 20 50 Z" fill="purple" stroke="black" stroke-width="2"/>)x"},
        {"strokes", R"x(<polyline points="10,80 30,20 50,80 70,20 90,80" fill="none" stroke="green" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/><line x1="10" y1="90" x2="90" y2="90" stroke="black" stroke-width="4" stroke-dasharray="10 4 2 4" stroke-dashoffset="3"/><polyline points="10,10 48,40 86,10" fill="none" stroke="blue" stroke-width="6" stroke-linejoin="bevel" stroke-linecap="square"/>)x"},
        {"miter", R"x(<polyline points="10,90 48,10 86,90" fill="none" stroke="black" stroke-width="6" stroke-miterlimit="8"/><polyline points="10,70 48,40 86,70" fill="none" stroke="red" stroke-width="6" stroke-miterlimit="1"/>)x"},
        {"groups", R"x(<g opacity="0.5" transform="rotate(20 48 48)"><rect x="20" y="20" width="56" height="56" fill="red"/><rect x="30" y="30" width="36" height="36" fill="blue"/></g><g transform="skewX(15) translate(5 0)" fill="green" stroke="black"><circle cx="30" cy="80" r="10"/></g>)x"},
        {"fill_rule", R"x(<path d="M10 10 H 86 V 86 H 10 Z M 30 30 V 66 H 66 V 30 Z" fill="maroon" fill-rule="evenodd"/><path d="M48 5 L 60 90 L 5 35 L 90 35 L 35 90 Z" fill="gold" fill-opacity="0.8"/>)x"},
        {"nested_svg", R"x(<svg x="10" y="10" width="76" height="40" viewBox="0 0 20 20" preserveAspectRatio="xMaxYMid meet"><circle cx="10" cy="10" r="12" fill="olive"/></svg><svg x="10" y="55" width="76" height="30" viewBox="0 0 10 10" preserveAspectRatio="none"><rect x="1" y="1" width="8" height="8" fill="slateblue"/></svg>)x"},
        {"clip_path", R"x(<defs><clipPath id="c"><circle cx="48" cy="48" r="30"/></clipPath></defs><g clip-path="url(#c)"><rect width="96" height="48" fill="red"/><rect y="48" width="96" height="48" fill="blue"/></g>)x"},
        {"blend", R"x(<rect width="96" height="96" fill="#dd8844"/><g style="mix-blend-mode:multiply"><circle cx="40" cy="40" r="30" fill="#44aadd"/></g><g style="mix-blend-mode:screen"><circle cx="60" cy="60" r="30" fill="#4444aa"/></g>)x"},
        {"style_and_current_color", R"x(<g style="color: #228822; fill: currentColor; stroke: black; stroke-width: 2"><rect x="10" y="10" width="30" height="30"/><rect x="50" y="50" width="30" height="30" style="fill:none;stroke:currentColor;stroke-width:5"/></g>)x"},
        {"linear_gradients", R"x(<defs><linearGradient id="a"><stop offset="0.1" stop-color="red"/><stop offset="0.6" stop-color="gold"/><stop offset="0.9" stop-color="navy"/></linearGradient><linearGradient id="b" href="#a" x2="0.25" spreadMethod="reflect"/><linearGradient id="c" href="#a" gradientUnits="userSpaceOnUse" x1="0" y1="60" x2="20" y2="96" spreadMethod="repeat"/></defs><rect x="4" y="4" width="88" height="24" fill="url(#a)"/><rect x="4" y="32" width="88" height="24" fill="url(#b)"/><rect x="4" y="60" width="88" height="32" fill="url(#c)" stroke="url(#a)" stroke-width="4"/>)x"},
        {"radial_gradients", R"x(<defs><radialGradient id="r" cx="0.5" cy="0.5" r="0.4" fx="0.35" fy="0.4"><stop offset="0" stop-color="white"/><stop offset="1" stop-color="teal"/></radialGradient><radialGradient id="s" r="0.2" spreadMethod="repeat" gradientTransform="rotate(30 0.5 0.5) scale(1 0.6)"><stop offset="0" stop-color="orange"/><stop offset="1" stop-color="purple" stop-opacity="0.5"/></radialGradient></defs><circle cx="28" cy="28" r="24" fill="url(#r)"/><rect x="4" y="54" width="88" height="38" fill="url(#s)"/>)x"},
        {"patterns", R"x(<defs><pattern id="p" patternUnits="userSpaceOnUse" width="16" height="16"><rect width="8" height="8" fill="crimson"/><circle cx="12" cy="12" r="3" fill="navy"/></pattern><pattern id="q" width="0.25" height="0.5" viewBox="0 0 12 10"><path d="M0 0 L10 10 M10 0 L0 10" stroke="green" stroke-width="2"/></pattern></defs><rect x="0" y="0" width="96" height="48" fill="url(#p)"/><rect x="0" y="52" width="96" height="40" fill="url(#q)"/>)x"},
        {"markers", R"x(<defs><marker id="arrow" viewBox="0 0 10 10" refX="5" refY="5" markerWidth="4" markerHeight="4" orient="auto"><path d="M0 0 L10 5 L0 10 z" fill="crimson"/></marker><marker id="dot" markerWidth="6" markerHeight="6" refX="3" refY="3" markerUnits="userSpaceOnUse"><circle cx="3" cy="3" r="2.5" fill="navy"/></marker></defs><polyline points="10,80 30,20 60,60 86,16" fill="none" stroke="black" stroke-width="2" marker-start="url(#dot)" marker-mid="url(#dot)" marker-end="url(#arrow)"/><path d="M10 90 Q 48 60 86 90" fill="none" stroke="gray" stroke-width="3" marker-end="url(#arrow)"/>)x"},
        {"use_and_symbols", R"x(<defs><g id="pair"><rect width="10" height="10" fill="teal"/><circle cx="15" cy="5" r="5" fill="orange" opacity="0.7"/></g><symbol id="s" viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="purple"/><rect width="4" height="4"/></symbol></defs><use href="#pair" x="6" y="6"/><use href="#pair" transform="rotate(20) translate(40 10)"/><use href="#s" x="4" y="40" width="60" height="30"/><use href="#s" x="60" y="60" width="30" height="30" fill="red"/>)x"},
        {"visibility_display", R"x(<g visibility="hidden"><rect width="96" height="96" fill="red"/><rect x="20" y="20" width="20" height="20" fill="blue" visibility="visible"/></g><rect x="50" y="50" width="30" height="30" fill="red" style="display:none"/>)x"},
    };
    qv::test::TempDir dir;
    for (const Case& c : cases) {
        std::string svg = render_test::svg_doc(c.body, kSize, kSize);
        Diff d;
        if (!render_test::diff_with_reference(svg, c.name, kSize, dir, d)) continue;
        EXPECT_LT(d.mean, 2.0) << c.name;
        EXPECT_LT(d.far_share, 0.01) << c.name;
    }
}

// Plain text in the Debian test fonts (both sides read the same font configuration).
TEST(RsvgDifferential, PlainTextAgreesWithTheReference) {
    if (!reference_available()) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    qv::test::use_test_fontconfig();
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"text_plain", R"x(<text x="6" y="40" font-family="DejaVu Sans" font-size="22">Hamburg</text>)x"},
        {"text_anchor_tspans", R"x(<text x="48" y="30" font-family="DejaVu Sans" font-size="16" text-anchor="middle">ab<tspan fill="crimson" font-weight="bold">cd</tspan></text><text x="90" y="70" font-family="DejaVu Serif" font-size="18" text-anchor="end">end</text>)x"},
        {"text_positions", R"x(<text x="6" y="30" font-family="DejaVu Sans" font-size="16">one<tspan x="6" y="60">two</tspan><tspan dx="8" dy="10" fill="navy">three</tspan></text>)x"},
        {"text_stroke_opacity", R"x(<text x="6" y="50" font-family="DejaVu Sans" font-size="30" fill="gold" stroke="black" stroke-width="1" opacity="0.6">Wq</text>)x"},
    };
    qv::test::TempDir dir;
    for (const Case& c : cases) {
        Diff d;
        if (!render_test::diff_with_reference(render_test::svg_doc(c.body, kSize, kSize), c.name,
                                              kSize, dir, d)) {
            continue;
        }
        EXPECT_LT(d.mean, 1.0) << c.name;
        EXPECT_LT(d.far_share, 0.005) << c.name;
    }
}

}  // namespace
