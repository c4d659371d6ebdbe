// The filter engine's primitives on small generated images, against formulas computed here.
#include "gfx/image_filter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gfx::FilterImage;
using gfx::FilterOp;
using gfx::FilterRef;

FilterImage solid(int w, int h, float r, float g, float b, float a) {
    FilterImage img(w, h);
    for (std::size_t i = 0; i < img.px.size(); i += 4) {
        img.px[i] = r * a;
        img.px[i + 1] = g * a;
        img.px[i + 2] = b * a;
        img.px[i + 3] = a;
    }
    return img;
}

FilterImage run(const FilterRef& f, const FilterImage& src) {
    return gfx::run_image_filter(*f, src, gfx::FilterSpace{});
}

std::shared_ptr<gfx::ImageFilter> node(FilterOp op, std::vector<FilterRef> in = {nullptr}) {
    return std::const_pointer_cast<gfx::ImageFilter>(gfx::filter_node(op, std::move(in), nullptr));
}

TEST(ImageFilter, ColourMatrixWorksOnUnpremultipliedColour) {
    auto f = node(FilterOp::color_matrix);
    // Red to green, alpha kept, blue offset 0.25.
    f->matrix = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0, 1, 0};
    FilterImage out = run(f, solid(1, 1, 0.8f, 0.1f, 0.4f, 0.5f));
    EXPECT_NEAR(out.px[0], 0, 1e-6);
    EXPECT_NEAR(out.px[1], 0.8f * 0.5f, 1e-6);  // premultiplied again
    EXPECT_NEAR(out.px[2], 0.25f * 0.5f, 1e-6);
    EXPECT_NEAR(out.px[3], 0.5f, 1e-6);
}

TEST(ImageFilter, CompositeOperatorsAndArithmetic) {
    FilterImage src = solid(1, 1, 1, 0, 0, 0.6f);
    struct Case {
        gfx::BlendMode mode;
        float alpha;  // with in2 = the same image shifted to alpha 0.5 green via a flood
    };
    auto flood = node(FilterOp::flood, {});
    flood->argb = 0x8000FF00u;  // alpha 128/255
    float da = 128 / 255.f, sa = 0.6f;
    const Case cases[] = {
        {gfx::BlendMode::src_over, sa + da * (1 - sa)},
        {gfx::BlendMode::src_in, sa * da},
        {gfx::BlendMode::src_out, sa * (1 - da)},
        {gfx::BlendMode::src_atop, sa * da + da * (1 - sa)},
        {gfx::BlendMode::xor_, sa * (1 - da) + da * (1 - sa)},
    };
    for (const Case& c : cases) {
        auto f = node(FilterOp::blend, {nullptr, flood});
        f->blend = c.mode;
        EXPECT_NEAR(run(f, src).px[3], c.alpha, 1e-5) << static_cast<int>(c.mode);
    }
    auto arith = node(FilterOp::arithmetic, {nullptr, flood});
    arith->k = {0.5, 0.5, 0.5, 0.1};
    FilterImage out = run(arith, src);
    auto k = [&](float i1, float i2) {
        return std::clamp(0.5f * i1 * i2 + 0.5f * i1 + 0.5f * i2 + 0.1f, 0.f, 1.f);
    };
    float a = k(sa, da);
    EXPECT_NEAR(out.px[3], a, 1e-5);
    EXPECT_NEAR(out.px[0], std::min(k(sa, 0), a), 1e-5);  // red clamped to alpha
    EXPECT_NEAR(out.px[1], std::min(k(0, da), a), 1e-5);
}

TEST(ImageFilter, MorphologyOnAFiveByFiveBitmap) {
    FilterImage src(5, 5);
    src.at(2, 2)[3] = 1;  // one opaque pixel in the middle
    src.at(0, 0)[3] = 1;
    auto dilate = gfx::make_morphology(true, 1, 0, nullptr, nullptr);
    FilterImage d = run(dilate, src);
    const char* expect_dilate[] = {"XX...", ".....", ".XXX.", ".....", "....."};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(d.at(x, y)[3] > 0.5f, expect_dilate[y][x] == 'X') << x << "," << y;
        }
    }
    FilterImage block(5, 5);
    for (int y = 1; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) block.at(x, y)[3] = 1;
    }
    FilterImage e = run(gfx::make_morphology(false, 1, 1, nullptr, nullptr), block);
    // Rows 1..3 full width: erosion by one keeps row 2 only, and not at the edge columns
    // (outside the image counts as transparent).
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(e.at(x, y)[3] > 0.5f, y == 2 && x > 0 && x < 4) << x << "," << y;
        }
    }
    EXPECT_FALSE(gfx::make_morphology(true, -1, 0, nullptr, nullptr));
}

TEST(ImageFilter, ConvolutionIdentityEdgesAndBounds) {
    FilterImage src(4, 1);
    for (int x = 0; x < 4; ++x) {
        src.at(x, 0)[0] = src.at(x, 0)[3] = 0.25f * (x + 1);
    }
    auto identity = gfx::make_convolution(3, 1, {0, 1, 0}, 1, 0, 1, 0, gfx::FilterEdge::clamp,
                                          true, nullptr, nullptr);
    FilterImage same = run(identity, src);
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(same.at(x, 0)[3], src.at(x, 0)[3], 1e-6);
    // Take the left neighbour: the first pixel reads outside the image.
    struct Edge {
        gfx::FilterEdge edge;
        float first;
    } edges[] = {{gfx::FilterEdge::clamp, 0.25f}, {gfx::FilterEdge::repeat, 1.0f},
                 {gfx::FilterEdge::decal, 0.f}};
    for (const Edge& e : edges) {
        auto left = gfx::make_convolution(3, 1, {1, 0, 0}, 1, 0, 1, 0, e.edge, true, nullptr, nullptr);
        FilterImage out = run(left, src);
        EXPECT_NEAR(out.at(0, 0)[3], e.first, 1e-6) << static_cast<int>(e.edge);
        EXPECT_NEAR(out.at(2, 0)[3], 0.5f, 1e-6);
    }
    // Gain halves, bias adds.
    auto gain = gfx::make_convolution(1, 1, {1}, 0.5, 0.1, 0, 0, gfx::FilterEdge::clamp, true,
                                      nullptr, nullptr);
    EXPECT_NEAR(run(gain, src).at(3, 0)[3], 0.6f, 1e-6);
    // Refused: a target outside the kernel, the wrong count, more than the kernel bound.
    EXPECT_FALSE(gfx::make_convolution(2, 2, {1, 1, 1, 1}, 1, 0, 2, 0, gfx::FilterEdge::clamp,
                                       true, nullptr, nullptr));
    EXPECT_FALSE(gfx::make_convolution(3, 3, std::vector<float>(8, 1.f), 1, 0, 1, 1,
                                       gfx::FilterEdge::clamp, true, nullptr, nullptr));
    EXPECT_TRUE(gfx::make_convolution(16, 16, std::vector<float>(256, 1.f), 1, 0, 8, 8,
                                      gfx::FilterEdge::clamp, true, nullptr, nullptr));
    EXPECT_FALSE(gfx::make_convolution(17, 16, std::vector<float>(272, 1.f), 1, 0, 8, 8,
                                       gfx::FilterEdge::clamp, true, nullptr, nullptr));
}

TEST(ImageFilter, OffsetFloodAndEmptyMerge) {
    FilterImage src(4, 4);
    src.at(1, 1)[3] = 1;
    auto offset = node(FilterOp::offset);
    offset->x = 2;
    offset->y = 1;
    FilterImage moved = run(offset, src);
    EXPECT_EQ(moved.at(3, 2)[3], 1.f);
    EXPECT_EQ(moved.at(1, 1)[3], 0.f);
    auto flood = node(FilterOp::flood, {});
    flood->argb = 0x80FF0000u;
    FilterImage f = run(flood, src);
    EXPECT_NEAR(f.at(0, 0)[3], 128 / 255.f, 1e-6);
    EXPECT_NEAR(f.at(0, 0)[0], 128 / 255.f, 1e-6);
    FilterImage merged = run(node(FilterOp::merge, {}), solid(2, 2, 1, 1, 1, 1));
    for (float v : merged.px) EXPECT_EQ(v, 0.f);
}

TEST(ImageFilter, BlurMatchesAGaussian) {
    // A single opaque pixel spreads into the kernel itself.
    for (double sigma : {1.0, 1.5, 4.0, 8.0}) {
        int n = static_cast<int>(8 * sigma) * 2 + 1, c = n / 2;
        FilterImage src(n, 1);
        src.at(c, 0)[3] = 1;
        FilterImage out = run(gfx::make_blur(sigma, 0, nullptr, nullptr), src);
        double norm = 1 / (std::sqrt(2 * M_PI) * sigma);
        for (int x = 0; x < n; ++x) {
            double d = x - c;
            double expected = norm * std::exp(-d * d / (2 * sigma * sigma));
            EXPECT_NEAR(out.at(x, 0)[3], expected, 0.25 * norm + 1e-4) << sigma << " at " << d;
        }
        double total = 0;
        for (int x = 0; x < n; ++x) total += out.at(x, 0)[3];
        EXPECT_NEAR(total, 1.0, 0.02);
    }
    // "3 0": horizontal only.
    FilterImage src(15, 15);
    src.at(7, 7)[3] = 1;
    FilterImage h = run(gfx::make_blur(3, 0, nullptr, nullptr), src);
    EXPECT_GT(h.at(5, 7)[3], 0.f);
    EXPECT_EQ(h.at(7, 6)[3], 0.f);
    // Zero deviation copies; negative or non-finite ones are refused.
    EXPECT_EQ(run(gfx::make_blur(0, 0, nullptr, nullptr), src).at(7, 7)[3], 1.f);
    EXPECT_FALSE(gfx::make_blur(-1, 1, nullptr, nullptr));
    EXPECT_FALSE(gfx::make_blur(NAN, 1, nullptr, nullptr));
}

TEST(ImageFilter, NoiseRefusesHostileArguments) {
    EXPECT_FALSE(gfx::make_turbulence(false, 0.1, 0.1, 256, 0, nullptr, nullptr));
    EXPECT_FALSE(gfx::make_turbulence(false, -0.1, 0.1, 1, 0, nullptr, nullptr));
    EXPECT_FALSE(gfx::make_turbulence(true, INFINITY, 0.1, 1, 0, nullptr, nullptr));
    auto ok = gfx::make_turbulence(true, 0.1, 0.1, 255, 0, nullptr, nullptr);
    ASSERT_TRUE(ok);
    FilterImage out = run(ok, FilterImage(8, 8));
    for (float v : out.px) EXPECT_TRUE(v >= 0 && v <= 1);
}

TEST(ImageFilter, ReachCoversBlursOffsetsAndRadii) {
    auto blur = gfx::make_blur(2, 1, nullptr, nullptr);
    auto offset = node(FilterOp::offset, {blur});
    offset->x = 3;
    offset->y = 4;
    EXPECT_NEAR(gfx::filter_reach(*offset, gfx::Matrix{}), 6 + 5, 1e-9);
    EXPECT_NEAR(gfx::filter_reach(*offset, gfx::Matrix::scale(2, 2)), 12 + 10, 1e-9);
    EXPECT_EQ(gfx::describe_filter(offset), "offset(3,4;blur(2,1;source))");
}

TEST(ShaderEffects, PixelFunctions) {
    gfx::ImageFilter halftone;
    halftone.effect = gfx::ShaderEffectKind::halftone;
    halftone.cell = 6;
    halftone.dir = {1, 0};
    halftone.colour_a = {0, 0, 0, 1};
    float white[3] = {1, 1, 1}, black[3] = {0, 0, 0}, out[4];
    // Over white the dot radius is 0: half coverage at a cell's centre, none at d ≥ 0.12.
    gfx::shader_effect_pixel(halftone, white, 1, 3, 3, out);
    EXPECT_NEAR(out[3], 0.5f, 1e-5);
    gfx::shader_effect_pixel(halftone, white, 1, 3.5, 3, out);  // d = 1/6
    EXPECT_NEAR(out[3], 0.f, 1e-6);
    // Over black the radius is 1: full up to d = 0.88.
    gfx::shader_effect_pixel(halftone, black, 1, 5.5, 3, out);  // d = 5/6
    EXPECT_NEAR(out[3], 1.f, 1e-6);
    gfx::ImageFilter grain;
    grain.effect = gfx::ShaderEffectKind::grain;
    grain.amount = 1;
    float mid[3] = {0.5f, 0.5f, 0.5f};
    for (double x = 0; x < 20; x += 1.3) {
        gfx::shader_effect_pixel(grain, mid, 0.4f, x, 2 * x, out);
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(out[c] >= 0 && out[c] <= 0.4f + 1e-6);
        EXPECT_EQ(out[3], 0.4f);
    }
    gfx::ImageFilter duotone;
    duotone.effect = gfx::ShaderEffectKind::duotone;
    duotone.colour_a = {0, 0, 0, 1};
    duotone.colour_b = {1, 1, 1, 1};
    float grey[3] = {0.2f, 0.6f, 0.9f};
    gfx::shader_effect_pixel(duotone, grey, 1, 0, 0, out);
    float l = 0.2126f * 0.2f + 0.7152f * 0.6f + 0.0722f * 0.9f;
    EXPECT_NEAR(out[0], l, 1e-5);
    EXPECT_NEAR(out[2], l, 1e-5);
    for (const gfx::ImageFilter* f : {&halftone, &grain, &duotone}) {
        gfx::shader_effect_pixel(*f, white, 0, 1, 1, out);
        EXPECT_EQ(out[3], 0.f);
        EXPECT_EQ(out[0], 0.f);
    }
}

}  // namespace
