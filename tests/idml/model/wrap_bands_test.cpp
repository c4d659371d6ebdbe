// Wrap bands from masks, polylines and paths: the worked shapes (rectangle plain, outset and
// inverse, ring, mask), span normalising and band merging, flattening, and a property check on
// random polygons: outside bands cover the true extent on every line, inverse bands lie inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "idml/model/wrap_bands.h"

namespace {

using idml::WrapBand;
using idml::WrapPolyline;
using idml::WrapPolylines;
using idml::WrapSpan;

WrapPolyline rect_line(double x, double y, double w, double h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// The band holding height y (null when none).
const WrapBand* band_at(const std::vector<WrapBand>& bands, double y) {
    for (const WrapBand& b : bands)
        if (b.top <= y && y < b.bottom) return &b;
    return nullptr;
}

// Brute force: the even-odd inside intervals of the polygon on the line at height y.
std::vector<WrapSpan> true_spans(const WrapPolyline& poly, double y) {
    std::vector<double> xs;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const auto& p = poly[i];
        const auto& q = poly[(i + 1) % poly.size()];
        if ((p.y <= y && q.y > y) || (q.y <= y && p.y > y))
            xs.push_back(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y));
    }
    std::sort(xs.begin(), xs.end());
    std::vector<WrapSpan> out;
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) out.push_back({xs[i], xs[i + 1]});
    return out;
}

}  // namespace

TEST(WrapBands, RectangleWithoutOffsetIsOneBand) {
    const auto bands = idml::bands_from_polygons({rect_line(0, 0, 100, 50)}, 0, false, false, 0.25);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_DOUBLE_EQ(bands[0].top, 0);
    EXPECT_DOUBLE_EQ(bands[0].bottom, 50);
    ASSERT_EQ(bands[0].spans.size(), 1u);
    EXPECT_DOUBLE_EQ(bands[0].spans[0].left, 0);
    EXPECT_DOUBLE_EQ(bands[0].spans[0].right, 100);
}

TEST(WrapBands, RectangleGrownByARoundOffset) {
    const auto bands = idml::bands_from_polygons({rect_line(0, 0, 100, 50)}, 5, false, false, 0.25);
    ASSERT_FALSE(bands.empty());
    EXPECT_DOUBLE_EQ(bands.front().top, -5);
    EXPECT_DOUBLE_EQ(bands.back().bottom, 55);
    const WrapBand* middle = band_at(bands, 25);
    ASSERT_NE(middle, nullptr);
    EXPECT_DOUBLE_EQ(middle->spans[0].left, -5);
    EXPECT_DOUBLE_EQ(middle->spans[0].right, 105);
    // Above the top the span narrows along the corner circles, and always covers them.
    for (const double y : {-4.9, -3.0, -1.0}) {
        const WrapBand* b = band_at(bands, y);
        ASSERT_NE(b, nullptr) << y;
        const double h = std::sqrt(25 - y * y);
        EXPECT_LE(b->spans[0].left, -h + 1e-9) << y;
        EXPECT_GE(b->spans[0].right, 100 + h - 1e-9) << y;
        EXPECT_GT(b->spans[0].left, -5) << y;
    }
}

TEST(WrapBands, InverseRectangleShrinksByTheOffset) {
    const auto bands = idml::bands_from_polygons({rect_line(0, 0, 100, 50)}, 5, true, false, 0.25);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_DOUBLE_EQ(bands[0].top, 5.25);
    EXPECT_DOUBLE_EQ(bands[0].bottom, 44.75);
    ASSERT_EQ(bands[0].spans.size(), 1u);
    EXPECT_DOUBLE_EQ(bands[0].spans[0].left, 5);
    EXPECT_DOUBLE_EQ(bands[0].spans[0].right, 95);
}

TEST(WrapBands, RingWithAndWithoutInsideEdges) {
    const WrapPolylines ring = {rect_line(0, 0, 100, 100), rect_line(25, 25, 50, 50)};
    const auto outer = idml::bands_from_polygons(ring, 0, false, false, 0.25);
    const auto edges = idml::bands_from_polygons(ring, 0, false, true, 0.25);
    ASSERT_NE(band_at(outer, 50), nullptr);
    EXPECT_EQ(band_at(outer, 50)->spans.size(), 1u);
    ASSERT_NE(band_at(edges, 50), nullptr);
    ASSERT_EQ(band_at(edges, 50)->spans.size(), 2u);
    EXPECT_DOUBLE_EQ(band_at(edges, 50)->spans[0].right, 25);
    EXPECT_DOUBLE_EQ(band_at(edges, 50)->spans[1].left, 75);
    EXPECT_EQ(band_at(edges, 10)->spans.size(), 1u);
    // A huge offset from a file gives a bounded, finite list.
    const auto huge = idml::bands_from_polygons({rect_line(0, 0, 100, 50)}, 1e300, false, false, 0.25);
    ASSERT_FALSE(huge.empty());
    EXPECT_LE(huge.size(), 8193u);
    for (const WrapBand& b : huge)
        for (const WrapSpan& s : b.spans) EXPECT_TRUE(std::isfinite(s.left) && std::isfinite(s.right));
    // All points at one height: no edge, no band.
    EXPECT_TRUE(idml::bands_from_polygons({{{0, 5}, {10, 5}, {20, 5}}}, 0, false, false, 0.25).empty());
}

TEST(WrapBands, Masks) {
    idml::WrapMask mask;
    mask.cols = 4;
    mask.rows = 2;
    mask.opaque = [](int c, int r) { return r == 0 || c == 0 || c == 3; };
    const auto bands = idml::bands_from_mask(mask, {0, 0, 40, 20}, true, 512);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].spans.size(), 1u);
    ASSERT_EQ(bands[1].spans.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[1].spans[0].right, 10);
    EXPECT_DOUBLE_EQ(bands[1].spans[1].left, 30);
    const auto one = idml::bands_from_mask(mask, {0, 0, 40, 20}, true, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0].bottom, 20);
    EXPECT_TRUE(idml::bands_from_mask(mask, {0, 0, 0, 20}, true, 4).empty());
    EXPECT_TRUE(idml::bands_from_mask(idml::WrapMask{4, 2, {}}, {0, 0, 4, 2}, true, 4).empty());
}

TEST(WrapBands, NormalisingAndAppending) {
    std::vector<WrapSpan> spans = {{5, 9}, {0, 5}, {12, 11}};
    idml::normalize_spans(spans);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_DOUBLE_EQ(spans[0].left, 0);
    EXPECT_DOUBLE_EQ(spans[0].right, 9);
    std::vector<WrapSpan> lone = {{3, 3}};
    idml::normalize_spans(lone);
    EXPECT_TRUE(lone.empty());
    std::vector<WrapBand> bands;
    idml::append_band(bands, {0, 10, {{1, 2}}});
    idml::append_band(bands, {10, 20, {{1, 2}}});
    idml::append_band(bands, {20, 30, {{1, 3}}});
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[0].bottom, 20);
}

TEST(WrapBands, FlatteningPaths) {
    idml::PathGeometry path;
    auto pt = [](double x, double y) {
        idml::PathPoint p;
        p.anchor = p.left = p.right = {x, y};
        return p;
    };
    std::vector<idml::PathPoint> sub = {pt(0, 0), pt(10, 0), pt(10, 10)};
    sub[0].right = {5, -5};  // one curved segment
    path.subpaths.push_back(sub);
    path.open.push_back(true);
    path.subpath_nodes.push_back(0);
    const auto lines = idml::flatten_wrap_path(path, idml::Mat2x3{2, 0, 0, 2, 1, 1}, 4);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 3u + 3u);  // three anchors, three interior points
    EXPECT_DOUBLE_EQ(lines[0][0].x, 1);
    EXPECT_DOUBLE_EQ(lines[0].back().y, 21);

    idml::PsdPath psd;
    psd.subpaths.push_back({true, {}});
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
        idml::PsdKnot k;
        k.before_x = k.anchor_x = k.after_x = x;
        k.before_y = k.anchor_y = k.after_y = y;
        psd.subpaths[0].knots.push_back(k);
    }
    const auto mapped = idml::flatten_psd_path(psd, {10, 20, 100, 50}, svgscene::Mat3::translate(5, 0), 24);
    ASSERT_EQ(mapped.size(), 1u);
    ASSERT_EQ(mapped[0].size(), 4u);
    EXPECT_DOUBLE_EQ(mapped[0][2].x, 115);
    EXPECT_DOUBLE_EQ(mapped[0][2].y, 70);
}

TEST(WrapBands, RandomPolygonsOutsideCoversAndInverseStaysInside) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 60; ++round) {
        // Star-shaped (any even-odd shape) for the outside check.
        WrapPolyline star;
        const int n = 3 + static_cast<int>(unit(rng) * 12);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * (i + unit(rng) * 0.9) / n, r = 10 + unit(rng) * 90;
            star.push_back({200 + r * std::cos(a), 150 + r * std::sin(a)});
        }
        const bool edges = round % 2 == 0;
        const auto outside = idml::bands_from_polygons({star}, 0, false, edges, 0.25);
        for (double y = 40; y < 260; y += 0.37) {
            const auto truth = true_spans(star, y);
            if (truth.empty()) continue;
            const WrapBand* b = band_at(outside, y);
            ASSERT_NE(b, nullptr) << "round " << round << " y " << y;
            for (const WrapSpan& t : truth) {
                bool covered = false;
                for (const WrapSpan& s : b->spans)
                    covered = covered || (s.left <= t.left + 1e-9 && s.right >= t.right - 1e-9);
                EXPECT_TRUE(covered) << "round " << round << " y " << y;
            }
        }
        // Convex (points on an ellipse in angle order) for the inverse check.
        WrapPolyline convex;
        std::vector<double> angles(n + 2);
        for (double& a : angles) a = unit(rng) * 2 * M_PI;
        std::sort(angles.begin(), angles.end());
        for (const double a : angles) convex.push_back({100 + 80 * std::cos(a), 100 + 40 * std::sin(a)});
        const auto inside = idml::bands_from_polygons({convex}, 0, true, false, 0.25);
        for (const WrapBand& b : inside) {
            // The band is scanned 1e-6 inside its edges; nearly flat sides move far in x
            // within that margin, so the samples stay inside it too.
            const double step = std::max((b.bottom - b.top - 2e-6) / 6, 1e-4);
            for (double y = b.top + 1e-6; y <= b.bottom - 1e-6; y += step) {
                const auto truth = true_spans(convex, y);
                ASSERT_EQ(truth.size(), 1u) << y;
                EXPECT_GE(b.spans[0].left, truth[0].left - 1e-6) << "round " << round << " y " << y;
                EXPECT_LE(b.spans[0].right, truth[0].right + 1e-6) << "round " << round << " y " << y;
            }
        }
    }
}
