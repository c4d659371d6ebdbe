// Shapes drawn at 1:1 and probed at chosen pixels, directly and through a recorded picture.
#include <gtest/gtest.h>

#include "gfx/picture.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::near;
using render_test::render_svg;
using render_test::svg_doc;

struct Probe {
    int x, y;
    std::uint32_t argb;
    int tolerance = 3;
};

struct PixelCase {
    const char* name;
    std::string body;
    std::vector<Probe> probes;
};

constexpr std::uint32_t W = 0xFFFFFFFF, R = 0xFFFF0000, B = 0xFF0000FF, K = 0xFF000000,
                        G = 0xFF008000;

std::vector<PixelCase> pixel_cases() {
    return {
        {"rect", R"svg(<rect x="5" y="5" width="10" height="10" fill="red"/>)svg",
         {{6, 6, R}, {14, 14, R}, {4, 10, W}, {15, 10, W}}},
        {"path_with_arc",  // a half disc of radius 10 below the chord y = 20
         R"svg(<path d="M10 20 A10 10 0 0 0 30 20 Z" fill="blue"/>)svg",
         {{20, 25, B}, {20, 28, B}, {20, 15, W}, {11, 28, W}}},
        {"circle", R"svg(<circle cx="20" cy="20" r="8" fill="#008000"/>)svg",
         {{20, 20, G}, {20, 13, G}, {20, 29, W}, {13, 13, W}}},
        {"polyline_filled", R"svg(<polyline points="5,5 35,5 35,35" fill="red"/>)svg",
         {{30, 10, R}, {10, 30, W}}},
        // Caps: a horizontal line from x 10 to 30, width 6, at y 20.5
        {"cap_butt", R"svg(<line x1="10" y1="20" x2="30" y2="20" stroke="black" stroke-width="6"/>)svg",
         {{20, 20, K}, {8, 20, W}, {31, 20, W}}},
        {"cap_square",
         R"svg(<line x1="10" y1="20" x2="30" y2="20" stroke="black" stroke-width="6" stroke-linecap="square"/>)svg",
         {{8, 20, K}, {31, 20, K}, {6, 20, W}}},
        {"cap_round",
         R"svg(<line x1="10" y1="20" x2="30" y2="20" stroke="black" stroke-width="6" stroke-linecap="round"/>)svg",
         {{8, 20, K}, {8, 16, W}, {31, 20, K}}},
        // Joins on a right angle at (30, 10): miter fills the outer corner, bevel cuts it.
        {"join_miter",
         R"svg(<polyline points="10,10 30,10 30,30" fill="none" stroke="black" stroke-width="8"/>)svg",
         {{33, 7, K}}},
        {"join_bevel",
         R"svg(<polyline points="10,10 30,10 30,30" fill="none" stroke="black" stroke-width="8" stroke-linejoin="bevel"/>)svg",
         {{33, 7, W}, {30, 8, K}}},
        {"join_round",
         R"svg(<polyline points="10,10 30,10 30,30" fill="none" stroke="black" stroke-width="8" stroke-linejoin="round"/>)svg",
         {{32, 8, K}, {33, 6, W}}},
        // A sharp angle whose miter length exceeds the limit of 1.5 falls back to a bevel.
        {"miter_limit",
         R"svg(<polyline points="5,35 20,5 35,35" fill="none" stroke="black" stroke-width="4" stroke-miterlimit="1.5"/>)svg",
         {{20, 2, W}, {20, 5, K}}},
        {"miter_unlimited",
         R"svg(<polyline points="5,35 20,5 35,35" fill="none" stroke="black" stroke-width="4" stroke-miterlimit="10"/>)svg",
         {{20, 2, K, 60}}},
        // Dashes 4 on, 4 off shifted by 2: x 10..12 on, 12..16 off, 16..20 on.
        {"dash_offset",
         R"svg(<line x1="10" y1="20" x2="38" y2="20" stroke="black" stroke-width="4" stroke-dasharray="4 4" stroke-dashoffset="2"/>)svg",
         {{10, 20, K}, {13, 20, W}, {14, 20, W}, {17, 20, K}}},
        // A square 10..30 with a width-4 stroke: inside covers 10..14, outside 6..10.
        {"stroke_inside",
         R"svg(<rect x="10" y="10" width="20" height="20" fill="none" stroke="black" stroke-width="4" data-ovra-stroke-align="inside"/>)svg",
         {{11, 20, K}, {13, 20, K}, {8, 20, W}, {15, 20, W}}},
        {"stroke_outside",
         R"svg(<rect x="10" y="10" width="20" height="20" fill="none" stroke="black" stroke-width="4" data-ovra-stroke-align="outside"/>)svg",
         {{7, 20, K}, {9, 20, K}, {11, 20, W}, {5, 20, W}}},
        // Under scale(4) a non-scaling stroke of width 2 stays 2 pixels wide.
        {"non_scaling",
         R"svg(<g transform="scale(4)"><line x1="1" y1="5" x2="9" y2="5" stroke="black" stroke-width="2" vector-effect="non-scaling-stroke"/></g>)svg",
         {{20, 19, K}, {20, 20, K}, {20, 17, W}, {20, 22, W}}},
        {"scaling_stroke",
         R"svg(<g transform="scale(4)"><line x1="1" y1="5" x2="9" y2="5" stroke="black" stroke-width="2"/></g>)svg",
         {{20, 17, K}, {20, 23, K}}},
        // Paint order: stroke first leaves the fill over the inner half of the stroke.
        {"paint_order_stroke_first",
         R"svg(<rect x="10" y="10" width="20" height="20" fill="red" stroke="blue" stroke-width="6" paint-order="stroke"/>)svg",
         {{11, 20, R}, {8, 20, B}}},
        {"paint_order_normal",
         R"svg(<rect x="10" y="10" width="20" height="20" fill="red" stroke="blue" stroke-width="6"/>)svg",
         {{11, 20, B}, {8, 20, B}, {20, 20, R}}},
        {"opacity_half", R"svg(<rect x="0" y="0" width="40" height="40" fill="black" opacity="0.5"/>)svg",
         {{20, 20, 0xFF7F7F7F}}},
        {"fill_opacity_half",
         R"svg(<rect x="0" y="0" width="40" height="40" fill="black" fill-opacity="0.5"/>)svg",
         {{20, 20, 0xFF7F7F7F}}},
        {"display_none_attr", R"svg(<rect width="40" height="40" fill="red" display="none"/>)svg",
         {{20, 20, W}}},
        {"display_attr_needs_exact_word", R"svg(<rect width="40" height="40" fill="red" display="None"/>)svg",
         {{20, 20, R}}},
        {"display_none_style", R"svg(<g style="display: NONE"><rect width="40" height="40" fill="red"/></g>)svg",
         {{20, 20, W}}},
        {"visibility_hidden_child_visible",
         R"svg(<g visibility="hidden"><rect width="20" height="40" fill="red"/><rect x="20" width="20" height="40" fill="blue" visibility="visible"/></g>)svg",
         {{10, 20, W}, {30, 20, B}}},
        {"evenodd",
         R"svg(<path d="M5 5H35V35H5Z M15 15H25V25H15Z" fill="red" fill-rule="evenodd"/>)svg",
         {{20, 20, W}, {8, 8, R}}},
        {"nested_svg_viewport",
         R"svg(<svg x="10" y="10" width="20" height="20" viewBox="0 0 10 10"><rect width="100" height="100" fill="red"/></svg>)svg",
         {{15, 15, R}, {5, 5, W}, {32, 32, W}}},
    };
}

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.name; }

class PixelOracle : public ::testing::TestWithParam<PixelCase> {};

void check_probes(const gfx::Surface& s, const PixelCase& c) {
    for (const Probe& p : c.probes) {
        EXPECT_TRUE(near(s.pixel(p.x, p.y), p.argb, p.tolerance))
            << c.name << " at (" << p.x << ", " << p.y << "): got " << std::hex << s.pixel(p.x, p.y)
            << " want " << p.argb;
    }
}

TEST_P(PixelOracle, DirectDrawingMatchesComputedPixels) {
    const PixelCase& c = GetParam();
    auto r = render_svg(svg_doc(c.body), 40, 40);
    EXPECT_TRUE(r.cairo_ok);
    check_probes(*r.surface, c);
}

TEST_P(PixelOracle, RecordedPictureReplaysToTheSamePixels) {
    const PixelCase& c = GetParam();
    auto direct = render_svg(svg_doc(c.body), 40, 40);
    svgscene::Document doc = svgscene::parse_document(svg_doc(c.body));
    svgscene::SceneRenderer renderer(&doc);
    gfx::PictureRecorder recorder;
    svgscene::Rect none;
    renderer.render_simple(recorder.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9}), &none, false);
    auto picture = recorder.finish();
    auto surface = gfx::Surface::create(40, 40);
    surface->clear(0xFFFFFFFF);
    {
        gfx::Canvas canvas(*surface);
        canvas.draw_picture(*picture);
        EXPECT_TRUE(canvas.status_ok());
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(surface->pixel(x, y), direct.surface->pixel(x, y)) << c.name << " " << x << "," << y;
        }
    }
    // Under another matrix: the picture at twice the size equals drawing at twice the size.
    auto big_direct = gfx::Surface::create(80, 80);
    auto big_replay = gfx::Surface::create(80, 80);
    big_direct->clear(0xFFFFFFFF);
    big_replay->clear(0xFFFFFFFF);
    {
        gfx::Canvas canvas(*big_direct);
        canvas.scale(2, 2);
        svgscene::SceneRenderer again(&doc);
        again.render_simple(&canvas, &none, false);
    }
    {
        gfx::Canvas canvas(*big_replay);
        canvas.scale(2, 2);
        canvas.draw_picture(*picture);
    }
    int differing = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) differing += big_direct->pixel(x, y) != big_replay->pixel(x, y);
    }
    // Non-scaling strokes are resolved at recording time for the recorder's pixel size.
    if (std::string(c.name) != "non_scaling") {
        EXPECT_EQ(differing, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PixelOracle, ::testing::ValuesIn(pixel_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PixelOracleNonScaling, WidthFollowsThePixelSize) {
    // At a pixel size of 0.5 scene units a width-2 non-scaling stroke is one scene unit wide.
    const std::string body =
        R"svg(<line x1="0" y1="20" x2="40" y2="20" stroke="black" stroke-width="2" vector-effect="non-scaling-stroke"/>)svg";
    auto r = render_svg(svg_doc(body), 40, 40, 0xFFFFFFFF,
                        [](svgscene::SceneRenderer& sr) { sr.pixel_size = 0.5; });
    EXPECT_TRUE(near(r.surface->pixel(10, 19), 0xFF7F7F7F, 3));  // half of 19..20 covered... 19.5-20.5
    EXPECT_TRUE(near(r.surface->pixel(10, 18), 0xFFFFFFFF, 1));
    EXPECT_EQ(r.stats.non_scaling_strokes, 1);
}

}  // namespace
