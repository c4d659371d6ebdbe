// Clip outlines of both fill rules united: the coverage of the united clip matches point-in-path
// tests at pixel centres for random rectangles and polygons; touching outlines are united and
// separate ones appended.
#include <gtest/gtest.h>

#include <random>

#include "render/clip_union.h"
#include "svgscene/geometry/path_data.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::render_svg;
using render_test::svg_doc;

struct Shape {
    std::string d;
    bool even_odd;
};

std::string random_shape(std::mt19937& rng, int size) {
    std::uniform_real_distribution<double> pos(2, size - 2);
    std::string d;
    if (rng() % 2) {
        double x = pos(rng), y = pos(rng), w = pos(rng) / 2, h = pos(rng) / 2;
        d = "M" + std::to_string(x) + " " + std::to_string(y) + " h" + std::to_string(w) + " v" +
            std::to_string(h) + " h-" + std::to_string(w) + "Z";
    } else {
        int n = 4 + static_cast<int>(rng() % 4);  // self-intersecting stars and plain polygons
        d = "M";
        for (int i = 0; i < n; ++i) d += std::to_string(pos(rng)) + " " + std::to_string(pos(rng)) + " ";
        d += "Z";
    }
    return d;
}

TEST(ClipUnion, CoverageMatchesPointInPathAtPixelCentres) {
    constexpr int kSize = 64;
    std::mt19937 rng(2207);
    for (int round = 0; round < 12; ++round) {
        std::vector<Shape> shapes;
        int n = 2 + static_cast<int>(rng() % 4);
        for (int i = 0; i < n; ++i) shapes.push_back({random_shape(rng, kSize), rng() % 2 == 0});
        std::string clip = "<clipPath id=\"c\">";
        for (const Shape& s : shapes) {
            clip += "<path d=\"" + s.d + "\" clip-rule=\"" + (s.even_odd ? "evenodd" : "nonzero") + "\"/>";
        }
        clip += "</clipPath>";
        auto r = render_svg(svg_doc("<defs>" + clip + "</defs><rect width=\"64\" height=\"64\" clip-path=\"url(#c)\"/>",
                                    kSize, kSize),
                            kSize, kSize);
        std::vector<svgscene::Path> outlines;
        for (const Shape& s : shapes) outlines.push_back(svgscene::parse_path_data(s.d));
        auto inside = [&](double x, double y) {
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                if (outlines[i].contains({x, y}, shapes[i].even_odd, 0.01)) return true;
            }
            return false;
        };
        int compared = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                double cx = x + 0.5, cy = y + 0.5;
                bool in = inside(cx, cy);
                // Only pixels whose whole neighbourhood agrees: edges are antialiased.
                bool clear = true;
                for (double dx : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
                    for (double dy : {-1.0, -0.5, 0.0, 0.5, 1.0}) clear = clear && inside(cx + dx, cy + dy) == in;
                }
                if (!clear) continue;
                int alpha = 255 - static_cast<int>(r.surface->pixel(x, y) & 0xFF);  // black on white
                EXPECT_EQ(alpha > 128, in) << "round " << round << " at " << x << "," << y;
                ++compared;
            }
        }
        EXPECT_GT(compared, kSize * kSize / 2);
    }
}

TEST(ClipUnion, TouchingOutlinesUniteSeparateOnesAppend) {
    auto rect = [](double x, double w) {
        return svgscene::parse_path_data("M" + std::to_string(x) + " 0 h" + std::to_string(w) + " v10 h-" +
                                         std::to_string(w) + "Z");
    };
    gfx::Path out;
    // Two rectangles sharing an edge become one outline (one subpath).
    EXPECT_TRUE(svgscene::union_same_rule_paths({rect(0, 10), rect(10, 10)}, {false, false}, false, 1, out));
    auto moves = [](const gfx::Path& p) {
        return std::count(p.verbs().begin(), p.verbs().end(), gfx::Path::Verb::move);
    };
    EXPECT_EQ(moves(out), 1);
    EXPECT_DOUBLE_EQ(out.bounds().right, 20);
    // Apart: appended as they are.
    EXPECT_TRUE(svgscene::union_same_rule_paths({rect(0, 10), rect(30, 10)}, {false, false}, false, 1, out));
    EXPECT_EQ(moves(out), 2);
    // Selection by rule: an outline beyond the end of the flags counts as nonzero.
    EXPECT_TRUE(svgscene::union_same_rule_paths({rect(0, 10), rect(30, 10)}, {true}, false, 1, out));
    EXPECT_EQ(moves(out), 1);
    EXPECT_EQ(out.fill_rule(), gfx::FillRule::winding);
    EXPECT_FALSE(svgscene::union_same_rule_paths({rect(0, 10)}, {false}, true, 1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.fill_rule(), gfx::FillRule::even_odd);
}

}  // namespace
