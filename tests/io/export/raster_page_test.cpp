#include "io/export/raster_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "svgscene/core/xml_reader.h"

namespace {

using svgexport::PdfPageRect;
using svgexport::RasterOptions;

const svgscene::Document& scene() {
    static const svgscene::Document doc = svgscene::parse_document(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect data-idml-self=\"r\" x=\"0\" y=\"0\" "
        "width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>");
    return doc;
}

PdfPageRect page(double w, double h) {
    PdfPageRect p;
    p.w = w;
    p.h = h;
    return p;
}

std::uint32_t be32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

TEST(RasterPage, SizesRoundingAndResolution) {
    struct Case {
        double w, h, dpi;
        int px_w, px_h;
        std::uint32_t ppm;
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {842, 595, 1000 * 72.0 / 842, 1000, 707, 0},
        {0.4, 0.4, 72, 1, 1, 2835},
        {100, 50, 0, 208, 104, 5906},
        {100, 50, nan, 208, 104, 5906},
        {100, 50, inf, 208, 104, 5906},
    };
    for (const Case& c : cases) {
        RasterOptions options;
        options.dpi = c.dpi;
        std::string png, error;
        int w = 0, h = 0;
        ASSERT_TRUE(svgexport::render_page_png(scene(), page(c.w, c.h), options, "", png, &w, &h,
                                               &error, nullptr, nullptr))
            << error;
        EXPECT_EQ(w, c.px_w);
        EXPECT_EQ(h, c.px_h);
        EXPECT_EQ(be32(png, 16), std::uint32_t(c.px_w));
        EXPECT_EQ(png.compare(37, 4, "pHYs"), 0);
        if (c.ppm) {
            EXPECT_EQ(be32(png, 41), c.ppm) << c.dpi;
        }
    }
}

// Sides past the raster back-end's limit, or pixels past the memory budget, fail cleanly with
// the sizes still reported (saturated) instead of overflowing.
TEST(RasterPage, OversizedSurfacesFail) {
    struct Case {
        double w, h, dpi;
        int px_w;
    };
    for (const Case c : {Case{842, 595, 1e6, 11694444}, Case{40000, 10, 72, 40000},
                         Case{20000, 20000, 72, 20000}, Case{1e300, 1e300, 600, 2147483647}}) {
        RasterOptions options;
        options.dpi = c.dpi;
        int w = 0, h = 0;
        double scale = 0;
        std::string error;
        auto surface = svgexport::render_page_raster(scene(), page(c.w, c.h), options, "", w, h, scale,
                                                     nullptr, &error, nullptr);
        EXPECT_EQ(surface, nullptr);
        EXPECT_EQ(error, "SkSurfaces::Raster failed");
        EXPECT_EQ(w, c.px_w);
        std::string png;
        EXPECT_FALSE(svgexport::render_page_png(scene(), page(c.w, c.h), options, "", png, nullptr,
                                                nullptr, &error, nullptr, nullptr));
    }
    std::string error;
    std::string out;
    EXPECT_FALSE(svgexport::render_page_png(scene(), page(0, 10), RasterOptions{}, "", out, nullptr,
                                            nullptr, &error, nullptr, nullptr));
    EXPECT_EQ(error, "the page has a non-positive size");
}

TEST(RasterPage, JpegAndTiff) {
    auto jpeg = [](int quality, bool white) {
        RasterOptions options;
        options.dpi = 72;
        options.jpeg_quality = quality;
        options.white_background = white;
        std::string out;
        EXPECT_TRUE(svgexport::render_page_jpeg(scene(), page(200, 100), options, "", out, nullptr,
                                                nullptr, nullptr, nullptr, nullptr));
        return out;
    };
    EXPECT_EQ(jpeg(0, true), jpeg(1, true));
    EXPECT_EQ(jpeg(150, true), jpeg(100, true));
    EXPECT_NE(jpeg(10, true), jpeg(90, true));
    EXPECT_EQ(jpeg(90, false), jpeg(90, true));  // JPEG always gets a white page
    const std::string j = jpeg(90, true);
    EXPECT_EQ(std::uint8_t(j[2 + 11]), 1);  // dots per inch, 72
    EXPECT_EQ(std::uint8_t(j[2 + 13]), 72);

    RasterOptions options;
    options.dpi = 144;
    options.white_background = false;
    std::string tiff;
    int w = 0, h = 0;
    ASSERT_TRUE(svgexport::render_page_tiff(scene(), page(200, 100), options, "", tiff, &w, &h,
                                            nullptr, nullptr, nullptr));
    EXPECT_EQ(tiff.substr(0, 4), std::string("II\x2A\0", 4));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
}

TEST(RasterPage, ThumbnailsAndCache) {
    svgexport::PlacedGraphics graphics;
    svgexport::ThumbnailRenderer thumbnails(&scene(), "", &graphics);
    struct Case {
        int asked, w, h;
    };
    for (const Case c : {Case{2000, 512, 256}, Case{4, 16, 8}, Case{100, 100, 50}}) {
        std::string png;
        int w = 0, h = 0;
        ASSERT_TRUE(svgexport::render_page_thumbnail_png(thumbnails, page(200, 100), c.asked, png,
                                                         &w, &h, nullptr));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(png.find("pHYs"), std::string::npos);
    }

    svgexport::ExportRenderCache cache(&scene(), "");
    EXPECT_EQ(cache.asset_dir, ".");
    const svgscene::Document other = scene();
    RasterOptions options;
    options.dpi = 36;
    std::string png;
    auto render = [&](const svgscene::Document& doc, const std::string& folder, const RasterOptions& o) {
        EXPECT_TRUE(svgexport::render_page_png(doc, page(100, 100), o, folder, png, nullptr, nullptr,
                                               nullptr, nullptr, &cache));
    };
    render(scene(), "", options);
    render(scene(), ".", options);
    EXPECT_EQ(cache.reuse_count, 2);
    render(other, "", options);     // another document
    render(scene(), "/tmp", options);  // another folder
    RasterOptions selection = options;
    selection.item_selfs = {"r"};
    render(scene(), "", selection);  // a selection never reuses
    EXPECT_EQ(cache.reuse_count, 2);
}

// A selection draws only the selected items; the page is cut to its rectangle.
TEST(RasterPage, SelectionAndPageWindow) {
    auto centre = [](const std::vector<std::string>& items, double x) {
        RasterOptions options;
        options.dpi = 72;
        options.item_selfs = items;
        PdfPageRect p = page(50, 50);
        p.x = x;
        int w = 0, h = 0;
        double scale = 0;
        auto surface = svgexport::render_page_raster(scene(), p, options, "", w, h, scale, nullptr,
                                                     nullptr, nullptr);
        EXPECT_NE(surface, nullptr);
        return surface ? surface->pixel(25, 25) : 0u;
    };
    EXPECT_EQ(centre({}, 0), 0xFFFF0000u);
    EXPECT_EQ(centre({"r"}, 0), 0xFFFF0000u);
    EXPECT_EQ(centre({"other"}, 0), 0xFFFFFFFFu);
    EXPECT_EQ(centre({}, 200), 0xFFFFFFFFu);  // a page beside the rectangle
}

TEST(RasterPage, FileNames) {
    EXPECT_EQ(svgexport::page_file_name("out", "png", "3", 2), "out_03.png");
    EXPECT_EQ(svgexport::page_file_name("out", "png", "", 2), "out.png");
    EXPECT_EQ(svgexport::page_file_name("out", "png", "12a", 3), "out_12a.png");
    EXPECT_EQ(svgexport::page_file_name("out", "", "A/1", 0), "out_A-1");
    EXPECT_EQ(svgexport::page_file_name("out", "tif", "a\\b:c\x01\xC3\xA9", 0), "out_a-b-c-\xC3\xA9.tif");
    EXPECT_EQ(svgexport::numeric_name_width({"1", "12", "iv", "", "123a"}), 2);
    EXPECT_EQ(svgexport::numeric_name_width({"A", ""}), 0);
}

}  // namespace
