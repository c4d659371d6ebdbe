// Separation preview of placed images: keys, the shared grids, the pixel conversions and the
// mode a grid is built in. The caches are process-wide, so each test uses its own profile name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "idml/resources/colour_conversion.h"
#include "idml/resources/separation_preview_images.h"
#include "idml/resources/swatch_preview.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using idml::proxy::ImageSeparationSettings;
using qv::test::modelfx::Doc;
using namespace qv::test::resfx;

ImageSeparationSettings settings(const std::string& profile, bool unmanaged,
                                 std::vector<bool> plates = {true, true, true, true}) {
    ImageSeparationSettings s;
    s.profile = profile;
    s.unmanaged = unmanaged;
    for (int i = 0; i < 4; ++i) s.plates[i] = plates[i];
    return s;
}

TEST(SeparationImages, KeysParseAndRefuse) {
    const auto s = settings("P", false, {true, true, true, false});
    EXPECT_EQ(idml::proxy::table_key(s), "M|P");
    EXPECT_EQ(idml::proxy::image_key(s), "M|P|1110");
    EXPECT_EQ(idml::proxy::table_key(settings("", true)), "N|");

    ImageSeparationSettings out = settings("untouched", false);
    for (const char* bad : {"M111|x", "X1111|x", "M1121|x", "M1111x", "M1111", ""}) {
        EXPECT_FALSE(idml::proxy::parse_separation_key(bad, out)) << bad;
        EXPECT_EQ(out.profile, "untouched");
    }
    ASSERT_TRUE(idml::proxy::parse_separation_key("N0000|", out));
    EXPECT_TRUE(out.unmanaged);
    EXPECT_EQ(out.profile, "");
    EXPECT_FALSE(out.plates[0] || out.plates[1] || out.plates[2] || out.plates[3]);
    ASSERT_TRUE(idml::proxy::parse_separation_key("M1011|Coated x", out));
    EXPECT_FALSE(out.unmanaged);
    EXPECT_EQ(out.profile, "Coated x");
    EXPECT_TRUE(out.plates[0] && !out.plates[1] && out.plates[2] && out.plates[3]);
}

TEST(SeparationImages, PreviewKeyFollowsTheThreadsPreview) {
    UnmanagedCmyk unmanaged_guard;
    Doc doc(qv::test::modelfx::with(
        "designmap.xml",
        designmap_with("CMYKProfile=\"Coated FOGRA39 (ISO 12647-2:2004)\"")));
    EXPECT_EQ(idml::separation_preview_key(*doc.model), "");
    idml::SeparationPreview preview;
    preview.active = true;
    preview.off = {"Process Black"};
    idml::set_cmyk_unmanaged(/*managed=*/true);
    {
        idml::SeparationPreviewScope scope(preview);
        EXPECT_EQ(idml::separation_preview_key(*doc.model),
                  "M1110|Coated FOGRA39 (ISO 12647-2:2004)");
        idml::set_cmyk_unmanaged(/*managed=*/false);
        EXPECT_EQ(idml::separation_preview_key(*doc.model).substr(0, 6), "N1110|");
    }
    EXPECT_EQ(idml::separation_preview_key(*doc.model), "");
}

TEST(SeparationImages, CmykPixelsHitGridNodesAndDropSwitchedOffPlates) {
    UnmanagedCmyk unmanaged_guard;
    const auto all = settings("cmyk-pixels", true);
    const std::uint8_t src[] = {0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255};
    std::uint8_t dst[16];
    all.apply_to_cmyk_pixels(src, 16, 4, 1, dst, 16);
    const std::uint8_t expect_all[] = {255, 255, 255, 255, 0, 255, 255, 255,
                                       255, 0, 0, 255, 0, 0, 0, 255};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], expect_all[i]) << i;

    // Only the black plate: cyan shows as white; a 50 % grey interpolates between nodes.
    const auto black = settings("cmyk-pixels", true, {false, false, false, true});
    const std::uint8_t grey[] = {255, 0, 0, 0, 0, 0, 0, 128};
    black.apply_to_cmyk_pixels(grey, 8, 2, 1, dst, 8);
    EXPECT_EQ(dst[0], 255);
    EXPECT_EQ(dst[1], 255);
    EXPECT_EQ(dst[2], 255);
    double r = 0, g = 0, b = 0;
    idml::cmyk_to_rgb_unmanaged(0, 0, 0, 128 * 100.0 / 255, r, g, b);
    EXPECT_NEAR(dst[4], r, 1);
    // Both states share one CMYK table.
    EXPECT_EQ(idml::proxy::cmyk_forward_lut(all), idml::proxy::cmyk_forward_lut(black));

    std::uint8_t untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    all.apply_to_cmyk_pixels(nullptr, 8, 2, 1, untouched, 8);
    all.apply_to_cmyk_pixels(src, 8, 2, 0, untouched, 8);
    all.apply_to_cmyk_pixels(src, 8, 0, 1, untouched, 8);
    for (const std::uint8_t v : untouched) EXPECT_EQ(v, 7);
}

TEST(SeparationImages, GridIsBuiltInTheModeOfItsKeyNotTheSwitch) {
    UnmanagedCmyk unmanaged_guard;
    // Keyed unmanaged while the switch says managed: the table must hold the plain formula.
    idml::set_cmyk_unmanaged(/*managed=*/true);
    const auto plain = settings("U.S. Web Coated (SWOP) v2 mode test", true);
    const auto lut = idml::proxy::cmyk_forward_lut(plain);
    // Node (8, 0, 0, 0) is pure cyan: the plain formula gives 0, 255, 255.
    const std::size_t node = std::size_t(8) * 9 * 9 * 9;
    EXPECT_FLOAT_EQ(lut->rgb[node * 3], 0);
    EXPECT_FLOAT_EQ(lut->rgb[node * 3 + 1], 255);
    EXPECT_FLOAT_EQ(lut->rgb[node * 3 + 2], 255);
    // And the managed key under an unmanaged switch gets the profile's cyan, not the formula's.
    idml::set_cmyk_unmanaged(/*managed=*/false);
    const auto managed = idml::proxy::cmyk_forward_lut(settings("U.S. Web Coated (SWOP) v2", false));
    EXPECT_GT(managed->rgb[node * 3 + 1] + 0.0, 0.0);
    EXPECT_LT(managed->rgb[node * 3 + 1], 250.0f);
}

bool fake_converter(const double* rgb, std::size_t count, const std::string& profile,
                    double* cmyk) {
    static std::string seen;
    seen = profile;
    if (profile != "U.S. Web Coated (SWOP) v2") return false;
    for (std::size_t i = 0; i < count; ++i) {
        cmyk[i * 4] = 150;  // clamped to 100
        cmyk[i * 4 + 1] = 100 - rgb[i * 3 + 1] * 100 / 255;
        cmyk[i * 4 + 2] = -5;  // clamped to 0
        cmyk[i * 4 + 3] = 0;
    }
    return true;
}

TEST(SeparationImages, RgbGridSeparationConverterFallbackAndSharing) {
    UnmanagedCmyk unmanaged_guard;
    idml::set_rgb_grid_converter(&fake_converter);
    const auto& managed = idml::proxy::grid_separation(settings("", false));
    EXPECT_TRUE(managed.managed);
    EXPECT_EQ(managed.cmyk[0], 100);
    EXPECT_EQ(managed.cmyk[2], 0);
    const auto& refused = idml::proxy::grid_separation(settings("rgb-refused", false));
    EXPECT_FALSE(refused.managed);
    idml::set_rgb_grid_converter(nullptr);

    const auto a = settings("rgb-share", true);
    const auto b = settings("rgb-share", true, {true, true, true, false});
    EXPECT_EQ(&idml::proxy::grid_separation(a), &idml::proxy::grid_separation(b));
    const auto lut_a = idml::proxy::image_separation_lut(a);
    const auto lut_b = idml::proxy::image_separation_lut(b);
    EXPECT_NE(lut_a, lut_b);
    EXPECT_EQ(lut_a, idml::proxy::image_separation_lut(a));

    // All plates on with the plain separation gives back the colours at the nodes; 255 reaches
    // the last node exactly. With black off, black shows as white.
    std::uint8_t px[] = {255, 255, 255, 9, 0, 0, 0, 10, 255, 0, 0, 11};
    idml::proxy::apply_image_separation(*lut_a, px, 3, 1, 12);
    const std::uint8_t expect[] = {255, 255, 255, 9, 0, 0, 0, 10, 255, 0, 0, 11};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(px[i], expect[i], 1) << i;
    std::uint8_t dark[] = {0, 0, 0, 200};
    idml::proxy::apply_image_separation(*lut_b, dark, 1, 1, 4);
    EXPECT_EQ(dark[0], 255);
    EXPECT_EQ(dark[3], 200);
    idml::proxy::apply_image_separation(*lut_b, nullptr, 1, 1, 4);
}

TEST(SeparationImages, BandsOnSeveralThreadsShareOneTable) {
    UnmanagedCmyk unmanaged_guard;
    const auto s = settings("bands", true, {true, false, true, true});
    constexpr int kWidth = 64, kRows = 32;
    std::vector<std::uint8_t> src(kWidth * kRows * 4), dst(src.size()), serial(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = std::uint8_t(i * 37);
    std::vector<std::thread> threads;
    for (int band = 0; band < 4; ++band) {
        threads.emplace_back([&, band] {
            const std::size_t at = std::size_t(band) * 8 * kWidth * 4;
            s.apply_to_cmyk_pixels(src.data() + at, kWidth * 4, kWidth, 8, dst.data() + at,
                                   kWidth * 4);
        });
    }
    for (auto& t : threads) t.join();
    s.apply_to_cmyk_pixels(src.data(), kWidth * 4, kWidth, kRows, serial.data(), kWidth * 4);
    EXPECT_EQ(dst, serial);
}

}  // namespace
