// Plain SVG files drawn by the renderer and by rsvg-convert (a test-only reference) must agree
// within a tolerance. Left out on purpose, because the renderer deliberately differs from SVG
// there: a root viewBox (it sets the viewport size only), units on stroke widths and dash
// values (read as bare numbers), and everything not drawn yet (gradients, patterns, text,
// images, use, markers, filters, masks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/image_decoder.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

struct Diff {
    double mean = 0;       // mean absolute channel difference
    double far_share = 0;  // share of pixels with a channel more than 48 apart
};

constexpr int kSize = 96;

bool reference_available() { return std::system("rsvg-convert --version >/dev/null 2>&1") == 0; }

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
        {"visibility_display", R"x(<g visibility="hidden"><rect width="96" height="96" fill="red"/><rect x="20" y="20" width="20" height="20" fill="blue" visibility="visible"/></g><rect x="50" y="50" width="30" height="30" fill="red" style="display:none"/>)x"},
    };
    qv::test::TempDir dir;
    for (const Case& c : cases) {
        std::string svg = render_test::svg_doc(c.body, kSize, kSize);
        std::string file = dir.file(std::string(c.name) + ".svg");
        std::string png = dir.file(std::string(c.name) + ".png");
        ASSERT_TRUE(qv::test::write_file(file, svg));
        std::string command = "rsvg-convert -b white -o '" + png + "' '" + file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
        std::string bytes = qv::test::read_file(png);
        auto decoder = gfx::open_image_decoder(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                               bytes.size());
        ASSERT_TRUE(decoder) << c.name;
        gfx::RgbaImage reference;
        std::string error;
        ASSERT_TRUE(decoder->decode_rgba(0, 0, &reference, &error)) << error;
        ASSERT_EQ(reference.width, static_cast<std::uint32_t>(kSize));
        auto ours = render_test::render_svg(svg, kSize, kSize);
        ASSERT_TRUE(ours.cairo_ok) << c.name;
        Diff d;
        int far = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                auto p = render_test::rgba(ours.surface->pixel(x, y));
                const std::uint8_t* q = &reference.pixels[(static_cast<std::size_t>(y) * kSize + x) * 4];
                int worst = 0;
                for (int k = 0; k < 3; ++k) {
                    int diff = std::abs((k == 0 ? p.r : k == 1 ? p.g : p.b) - q[k]);
                    d.mean += diff;
                    worst = std::max(worst, diff);
                }
                far += worst > 48;
            }
        }
        d.mean /= kSize * kSize * 3.0;
        d.far_share = static_cast<double>(far) / (kSize * kSize);
        EXPECT_LT(d.mean, 2.0) << c.name;
        EXPECT_LT(d.far_share, 0.01) << c.name;
    }
}

}  // namespace
