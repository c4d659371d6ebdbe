// Image facts: resolution sources per format, pixel-format facts, ICC profile names, Photoshop
// headers, and hostile lengths that must be added without wrapping.
#include "foundation/image_facts.h"

#include <gtest/gtest.h>

#include "foundation/image_codec.h"
#include "tests/foundation/image_fixtures.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using test::ByteVec;

ByteVec encoded(const char* type, int w = 8, int h = 6) {
    ovraqv::DecodedImage img = test::quadrants(w, h, test::kRed, test::kGreen, test::kBlue,
                                               test::kWhite);
    ByteVec out;
    EXPECT_TRUE(encode_image(&img, type, 0.9, &out));
    return out;
}

ovraqv::ImageInfo facts_of(const ByteVec& bytes, bool expect_ok = true) {
    ovraqv::ImageInfo info;
    EXPECT_EQ(image_info_from_bytes(bytes.data(), bytes.size(), &info), expect_ok);
    return info;
}

ByteVec phys(std::uint32_t x, std::uint32_t y, std::uint8_t unit) {
    ByteVec d;
    test::put32be(d, x), test::put32be(d, y);
    d.push_back(unit);
    return d;
}

// The classic 1 x 1 transparent GIF.
const ByteVec kTinyGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                          0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                          0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

TEST(ImageFacts, ResolutionBySourceOfEachFormat) {
    const ByteVec png = encoded("image/png");
    const ByteVec jpeg = encoded("image/jpeg");
    ByteVec jfif300;  // an APP0 that says 300 x 300 dots per inch
    test::put_text(jfif300, std::string("JFIF\0", 5));
    jfif300.insert(jfif300.end(), {1, 2, 1});
    test::put16be(jfif300, 300), test::put16be(jfif300, 300);
    jfif300.insert(jfif300.end(), {0, 0});
    const auto img = test::quadrants(4, 4, test::kRed, test::kGreen, test::kBlue, test::kWhite);
    struct Case {
        const char* name;
        ByteVec bytes;
        double dpi_x, dpi_y;
    } cases[] = {
        {"png pHYs in metres", test::png_with_chunk(png, "pHYs", phys(2835, 2835, 1)), 72.009,
         72.009},
        {"png pHYs without unit", test::png_with_chunk(png, "pHYs", phys(5000, 5000, 0)), 72, 72},
        {"png pHYs after IDAT", test::png_with_chunk(png, "pHYs", phys(5000, 5000, 1),
                                                     png.size() - 12),
         72, 72},
        {"jpeg JFIF dpi wins over EXIF",
         test::jpeg_with_segment(test::jpeg_with_segment(jpeg, 0xe1, test::exif_payload(0, 150, 2)),
                                 0xe0, jfif300),
         300, 300},
        {"jpeg aspect-only JFIF falls back to EXIF centimetres",
         test::jpeg_with_segment(jpeg, 0xe1, test::exif_payload(0, 118.11, 3)), 300, 300},
        {"jpeg EXIF without absolute unit",
         test::jpeg_with_segment(jpeg, 0xe1, test::exif_payload(0, 200, 1)), 72, 72},
        {"jpeg EXIF without unit counts inches",
         test::jpeg_with_segment(jpeg, 0xe1, test::exif_payload(0, 200, 0)), 200, 200},
        {"bmp pixels per metre", test::bmp_bytes(img, 3780, 3780), 96.012, 96.012},
        {"bmp without resolution", test::bmp_bytes(img, 0, 0), 72, 72},
        {"gif has none", kTinyGif, 72, 72},
        {"tiff resolution in inches", test::tiff_bytes(img, 0, 300, 150, 2), 300, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ovraqv::ImageInfo info = facts_of(c.bytes);
        EXPECT_NEAR(info.dpi_x, c.dpi_x, 0.01);
        EXPECT_NEAR(info.dpi_y, c.dpi_y, 0.01);
    }
}

TEST(ImageFacts, PixelFormatTypeAndFrames) {
    const std::vector<ByteVec> gray_rows(2, ByteVec{10, 200});
    const std::vector<ByteVec> index_rows(2, ByteVec{0, 1});
    const auto img = test::quadrants(4, 4, test::kRed, test::kGreen, test::kBlue, test::kWhite);
    struct Case {
        const char* name;
        ByteVec bytes;
        const char* type;
        const char* model;
        std::uint32_t bits, frames;
        bool alpha;
    } cases[] = {
        {"gray png", test::png_bytes(2, 2, 0, 8, gray_rows), "public.png", "Gray", 8, 1, false},
        {"palette png", test::png_bytes(2, 2, 3, 8, index_rows, {0, 0, 0, 255, 255, 255}),
         "public.png", "RGB", 8, 1, false},
        {"rgba png", encoded("image/png"), "public.png", "RGB", 8, 1, true},
        {"jpeg", encoded("image/jpeg"), "public.jpeg", "RGB", 8, 1, false},
        {"three-page tiff", test::tiff_bytes(img, 0, 0, 0, 0, 3), "public.tiff", "RGB", 8, 3, true},
        {"bmp", test::bmp_bytes(img, 0, 0), "com.microsoft.bmp", "RGB", 8, 1, false},
        {"transparent gif", kTinyGif, "com.compuserve.gif", "RGB", 8, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ovraqv::ImageInfo info = facts_of(c.bytes);
        EXPECT_EQ(info.type_identifier, c.type);
        EXPECT_EQ(info.color_model, c.model);
        EXPECT_EQ(info.bits_per_component, c.bits);
        EXPECT_EQ(info.frame_count, c.frames);
        EXPECT_EQ(info.has_alpha, c.alpha);
        EXPECT_GT(info.width, 0u);
    }
}

// An ICC profile with one 'desc' tag holding `tag` (type and data).
ByteVec icc_with_desc(const ByteVec& tag, std::uint32_t offset_override = 0) {
    ByteVec p(128, 0);
    test::put32be(p, 1);
    test::put_text(p, "desc");
    test::put32be(p, offset_override ? offset_override : 144);
    test::put32be(p, static_cast<std::uint32_t>(tag.size()));
    p.insert(p.end(), tag.begin(), tag.end());
    return p;
}

ByteVec mluc(const std::vector<std::pair<std::string, std::u16string>>& records) {
    ByteVec t;
    test::put_text(t, "mluc");
    test::put32be(t, 0);
    test::put32be(t, static_cast<std::uint32_t>(records.size()));
    test::put32be(t, 12);
    std::uint32_t str_at = 16 + 12 * static_cast<std::uint32_t>(records.size());
    for (const auto& [lang, text] : records) {
        test::put_text(t, lang), test::put_text(t, "XX");
        test::put32be(t, static_cast<std::uint32_t>(text.size() * 2)), test::put32be(t, str_at);
        str_at += static_cast<std::uint32_t>(text.size() * 2);
    }
    for (const auto& r : records)
        for (char16_t u : r.second) test::put16be(t, u);
    return t;
}

TEST(ImageFacts, IccProfileDescription) {
    ByteVec ascii;
    test::put_text(ascii, "desc");
    test::put32be(ascii, 0), test::put32be(ascii, 6);
    test::put_text(ascii, std::string("sRGB\0\0", 6));
    struct Case {
        const char* name;
        ByteVec profile;
        const char* expected;
    } cases[] = {
        {"text description", icc_with_desc(ascii), "sRGB"},
        {"english record after german", icc_with_desc(mluc({{"de", u"Farbe"}, {"en", u"Colour"}})),
         "Colour"},
        {"only french", icc_with_desc(mluc({{"fr", u"Couleur é"}})), "Couleur é"},
        {"too short", ByteVec(100, 0), ""},
        // Offset + size wraps in 32 bits; must be seen as outside the profile.
        {"offset plus size wraps", icc_with_desc(ascii, 0xfffffff8u), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(icc_profile_description(c.profile), c.expected);
    }
    // Four billion records of size 0 all sit at one place: one look, not a four-billion-step walk.
    ByteVec same_place = mluc({{"fr", u"Couleur"}});
    same_place[8] = same_place[9] = same_place[10] = same_place[11] = 0xff;
    same_place[12] = same_place[13] = same_place[14] = same_place[15] = 0;
    EXPECT_EQ(icc_profile_description(icc_with_desc(same_place)), "Couleur");
    ByteVec huge_count = icc_with_desc(ascii);  // ASCII count + 12 wraps in 32 bits
    huge_count[144 + 8] = huge_count[144 + 9] = huge_count[144 + 10] = huge_count[144 + 11] = 0xff;
    EXPECT_EQ(icc_profile_description(huge_count), "");
}

TEST(ImageFacts, PhotoshopHeader) {
    const ovraqv::DecodedImage none;
    struct Case {
        const char* name;
        ByteVec bytes;
        const char* model;
        bool alpha;
        double dpi;
    } cases[] = {
        {"cmyk with five channels", test::psd_bytes(none, 4, 5, 0, 10, 20), "CMYK", true, 72},
        {"gray with one channel", test::psd_bytes(none, 1, 1, 0, 10, 20), "Gray", false, 72},
        {"rgb at 300 dpi", test::psd_bytes(none, 3, 3, 300u << 16, 10, 20), "RGB", false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ovraqv::ImageInfo info = facts_of(c.bytes);
        EXPECT_EQ(info.type_identifier, "com.adobe.photoshop-image");
        EXPECT_EQ(info.color_model, c.model);
        EXPECT_EQ(info.has_alpha, c.alpha);
        EXPECT_EQ(info.width, 10u);
        EXPECT_EQ(info.height, 20u);
        EXPECT_DOUBLE_EQ(info.dpi_x, c.dpi);
    }
    // A colour-mode length that wraps "34 + L" in 32 bits must not send the walk backwards.
    ByteVec hostile = test::psd_bytes(none, 3, 3, 300u << 16, 10, 20);
    hostile[26] = hostile[27] = hostile[28] = 0xff;
    hostile[29] = 0xf0;
    const ovraqv::ImageInfo info = facts_of(hostile);
    EXPECT_DOUBLE_EQ(info.dpi_x, 72);
}

TEST(ImageFacts, FromFile) {
    test::TempDir dir;
    const ByteVec png = test::png_with_chunk(encoded("image/png"), "pHYs", phys(11811, 11811, 1));
    ASSERT_TRUE(test::write_file(dir.file("a.png"), std::string(png.begin(), png.end())));
    ASSERT_TRUE(test::write_file(dir.file("empty.png"), ""));
    ASSERT_TRUE(test::write_file(dir.file("text.png"), "not an image"));
    ovraqv::ImageInfo info;
    EXPECT_TRUE(image_info_from_file(dir.file("a.png").c_str(), &info));
    EXPECT_NEAR(info.dpi_x, 300, 0.01);
    EXPECT_EQ(info.width, 8u);
    for (const char* name : {"empty.png", "text.png", "missing.png"}) {
        SCOPED_TRACE(name);
        ovraqv::ImageInfo other;
        EXPECT_FALSE(image_info_from_file(dir.file(name).c_str(), &other));
        EXPECT_EQ(other.width, 0u);
        EXPECT_TRUE(other.type_identifier.empty());
    }
    EXPECT_FALSE(image_info_from_file(dir.path().c_str(), &info));  // a folder
    EXPECT_FALSE(image_info_from_file("", &info));
    EXPECT_FALSE(image_info_from_file(nullptr, &info));
}

}  // namespace
}  // namespace qv
