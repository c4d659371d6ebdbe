// Offsets and clipping of wrap bands: rectangular outsets, round dilation and erosion with the
// worked numbers, a radius far beyond the sampling cap, clipping and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "idml/model/wrap_offsets.h"

namespace {

using idml::WrapBand;

const WrapBand* band_at(const std::vector<WrapBand>& bands, double y) {
    for (const WrapBand& b : bands)
        if (b.top <= y && y < b.bottom) return &b;
    return nullptr;
}

}  // namespace

TEST(WrapOffsets, RectangularOutset) {
    const std::vector<WrapBand> one = {{0, 50, {{0, 100}}}};
    const auto grown = idml::outset_bands(one, 6, 6, 6, 6);
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_DOUBLE_EQ(grown[0].top, -6);
    EXPECT_DOUBLE_EQ(grown[0].bottom, 56);
    EXPECT_DOUBLE_EQ(grown[0].spans[0].left, -6);
    EXPECT_DOUBLE_EQ(grown[0].spans[0].right, 106);
    for (const double v : {0.0, -3.0, std::numeric_limits<double>::infinity()}) {
        const auto same = idml::outset_bands(one, v, v, v, v);
        ASSERT_EQ(same.size(), 1u);
        EXPECT_DOUBLE_EQ(same[0].top, 0);
        EXPECT_DOUBLE_EQ(same[0].spans[0].right, 100);
    }
    const auto closed = idml::outset_bands({{0, 10, {{0, 5}}}, {20, 30, {{0, 5}}}}, 5, 0, 5, 0);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_DOUBLE_EQ(closed[0].top, -5);
    EXPECT_DOUBLE_EQ(closed[0].bottom, 35);
}

TEST(WrapOffsets, Dilation) {
    const std::vector<WrapBand> one = {{0, 10, {{0, 10}}}};
    for (const double r : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        const auto same = idml::dilate_bands(one, r);
        ASSERT_EQ(same.size(), 1u);
        EXPECT_DOUBLE_EQ(same[0].bottom, 10);
    }
    const auto grown = idml::dilate_bands(one, 2);
    ASSERT_FALSE(grown.empty());
    EXPECT_DOUBLE_EQ(grown.front().top, -2);
    EXPECT_DOUBLE_EQ(grown.back().bottom, 12);
    const WrapBand* mid = band_at(grown, 5);
    ASSERT_NE(mid, nullptr);
    EXPECT_DOUBLE_EQ(mid->spans[0].left, -2);
    EXPECT_DOUBLE_EQ(mid->spans[0].right, 12);
    // Above the top the reach follows the circle (sampled at the strip's nearer edge).
    const WrapBand* above = band_at(grown, -1.5);
    ASSERT_NE(above, nullptr);
    EXPECT_GT(above->spans[0].left, -2);
    EXPECT_LE(above->spans[0].left, -std::sqrt(4 - 1.5 * 1.5) + 1e-9);
}

TEST(WrapOffsets, Erosion) {
    std::vector<WrapBand> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({i * 0.25, (i + 1) * 0.25, {{0, 10}}});
    const auto eroded = idml::erode_bands(rows, 2);
    ASSERT_EQ(eroded.size(), 1u);
    EXPECT_NEAR(eroded[0].top, 2, 1e-9);
    EXPECT_NEAR(eroded[0].bottom, 8, 1e-9);
    EXPECT_NEAR(eroded[0].spans[0].left, 2, 1e-9);
    EXPECT_NEAR(eroded[0].spans[0].right, 8, 1e-9);
    EXPECT_TRUE(idml::erode_bands({{0, 10, {{0, 10}}}}, 2).empty());
    // A missing row: no strip whose reach crosses it keeps a band.
    std::vector<WrapBand> holed = rows;
    holed.erase(holed.begin() + 20);  // heights 5 to 5.25
    for (const WrapBand& b : idml::erode_bands(holed, 1))
        EXPECT_TRUE(b.bottom + 1 <= 5 + 1e-9 || b.top - 1 >= 5.25 - 1e-9) << b.top << " " << b.bottom;
}

TEST(WrapOffsets, HugeRadiusIsSampledAtTheCap) {
    // A TextWrapOffset from a file can be any number; the sample count stays capped.
    const std::vector<WrapBand> one = {{0, 10, {{0, 10}}}};
    for (const double r : {5e8, 1e12, 1e300}) {
        const auto breaks = idml::round_offset_breaks(one, r);
        EXPECT_LE(breaks.size(), 2u + 2u * 65u) << r;
        EXPECT_FALSE(idml::dilate_bands(one, r).empty()) << r;
    }
}

TEST(WrapOffsets, ClippingAndBounds) {
    const std::vector<WrapBand> bands = {{0, 10, {{0, 5}, {8, 20}}}, {10, 30, {{2, 4}}}};
    EXPECT_EQ(idml::clip_bands(bands, {0, 0, 0, 10}).size(), 2u);
    EXPECT_TRUE(idml::clip_bands(bands, {-50, 0, 10, 100}).empty());
    const auto clipped = idml::clip_bands(bands, {3, 5, 10, 10});
    ASSERT_EQ(clipped.size(), 2u);
    EXPECT_DOUBLE_EQ(clipped[0].top, 5);
    ASSERT_EQ(clipped[0].spans.size(), 2u);
    EXPECT_DOUBLE_EQ(clipped[0].spans[0].left, 3);
    EXPECT_DOUBLE_EQ(clipped[0].spans[1].right, 13);
    EXPECT_DOUBLE_EQ(clipped[1].bottom, 15);
    const idml::Rect none = idml::band_bounds({});
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.x, 0);
    const idml::Rect all = idml::band_bounds(bands);
    EXPECT_DOUBLE_EQ(all.x, 0);
    EXPECT_DOUBLE_EQ(all.width, 20);
    EXPECT_DOUBLE_EQ(all.height, 30);
}
