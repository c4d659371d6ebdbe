// Images and placed graphics: placement, the sampling choice, href forms (data: URLs, relative
// and file:// paths, FIFOs and devices), decoding once per key, the host decoder hook, and placed
// graphics through a fake provider with their boxes, keys, raster levels and counters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "foundation/base64.h"
#include "gfx/image_encoder.h"
#include "gfx/image_make.h"
#include "render/image_sources.h"
#include "render/placed_graphic_provider.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using render_test::near;
using render_test::svg_doc;

// An RGBA image filled by a function of the pixel.
std::string png_bytes(int w, int h, const std::function<std::uint32_t(int, int)>& argb) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = argb(x, y);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                                     static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
        }
    }
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(gfx::encode_png(rgba.data(), w, h, &out));
    return std::string(out.begin(), out.end());
}

std::string data_url(const std::string& bytes, const std::string& header = "image/png;base64") {
    return "data:" + header + "," + qvwin::base64_encode(bytes);
}

// Red left half, blue right half.
const std::string& halves_png() {
    static const std::string png =
        png_bytes(100, 50, [](int x, int) { return x < 50 ? 0xFFFF0000u : 0xFF0000FFu; });
    return png;
}

struct Scene {
    svgscene::Document doc;
    std::unique_ptr<svgscene::SceneRenderer> renderer;
    std::unique_ptr<gfx::Surface> surface;

    explicit Scene(const std::string& svg, int w, int h)
        : doc(svgscene::parse_document(svg)),
          renderer(std::make_unique<svgscene::SceneRenderer>(&doc)),
          surface(gfx::Surface::create(w, h)) {}
    svgscene::RenderStats pass() {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        svgscene::Rect none;
        auto stats = renderer->render_simple(&canvas, &none, false);
        EXPECT_EQ(canvas.save_count(), 0);
        return stats;
    }
    std::uint32_t at(int x, int y) const { return surface->pixel(x, y); }
};

TEST(Images, PlacementByPreserveAspectRatio) {
    struct Case {
        const char* par;
        std::vector<std::pair<int, int>> red, blue, white;
    } cases[] = {
        {"", {{150, 150}, {101, 101}}, {{250, 150}, {298, 198}}, {{150, 75}, {150, 225}}},  // 200 × 100, 50 down
        {"xMidYMid slice", {{5, 100}, {195, 240}}, {{205, 100}, {295, 60}}, {}},              // 400 × 200, 100 left
        {"none", {{105, 55}, {195, 245}}, {{205, 55}, {295, 245}}, {{150, 45}}},
    };
    for (const Case& c : cases) {
        Scene s(svg_doc("<image x=\"100\" y=\"50\" width=\"200\" height=\"200\" preserveAspectRatio=\"" +
                            std::string(c.par) + "\" href=\"" + data_url(halves_png()) + "\"/>",
                        310, 300),
                310, 300);
        auto stats = s.pass();
        EXPECT_EQ(stats.images, 1) << c.par;
        for (auto [x, y] : c.red) EXPECT_TRUE(near(s.at(x, y), 0xFFFF0000, 0)) << c.par << " " << x << "," << y;
        for (auto [x, y] : c.blue) EXPECT_TRUE(near(s.at(x, y), 0xFF0000FF, 0)) << c.par << " " << x << "," << y;
        for (auto [x, y] : c.white) EXPECT_TRUE(near(s.at(x, y), 0xFFFFFFFF, 0)) << c.par << " " << x << "," << y;
    }
}

TEST(Images, SamplingFollowsScaleAndRasterMode) {
    // A one-pixel checkerboard: nearest sampling keeps pure black and white, the cubic
    // resampler averages it when shrinking.
    std::string checker = data_url(png_bytes(8, 8, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }));
    struct Case {
        double size;  // drawn side for the 8-pixel image
        int raster;
        bool grey;
    } cases[] = {{4, 2, true}, {4, 1, false}, {16, 2, false}, {8, 2, false}};
    for (const Case& c : cases) {
        std::string side = std::to_string(c.size);
        Scene s(svg_doc("<image width=\"" + side + "\" height=\"" + side + "\" href=\"" + checker + "\"/>", 20, 20), 20, 20);
        s.renderer->display.raster = c.raster;
        s.pass();
        int pure = 0, total = 0;
        for (int y = 1; y + 1 < static_cast<int>(c.size); ++y) {
            for (int x = 1; x + 1 < static_cast<int>(c.size); ++x) {
                std::uint32_t p = s.at(x, y) & 0xFFFFFF;
                pure += (p == 0 || p == 0xFFFFFF) ? 1 : 0;
                ++total;
            }
        }
        if (c.grey) {
            EXPECT_LT(pure, total) << c.size << " " << c.raster;
            EXPECT_NEAR(static_cast<int>(s.at(2, 2) & 0xFF), 128, 40);
        } else {
            EXPECT_EQ(pure, total) << c.size << " " << c.raster;
        }
    }
    // 8 pixels at 1:1 stay exactly the image.
    Scene s(svg_doc("<image width=\"8\" height=\"8\" href=\"" + checker + "\"/>", 20, 20), 20, 20);
    s.renderer->display.raster = 2;
    s.pass();
    EXPECT_EQ(s.at(3, 4) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(s.at(4, 4) & 0xFFFFFF, 0u);
}

TEST(Images, OpacityIsAPaintAlphaAndOffAtTransparencyZero) {
    std::string href = data_url(png_bytes(2, 2, [](int, int) { return 0xFF000000u; }));
    for (int level : {3, 0}) {
        Scene s(svg_doc("<image width=\"10\" height=\"10\" opacity=\"0.5\" href=\"" + href + "\"/>", 10, 10), 10, 10);
        s.renderer->display.transparency = level;
        s.pass();
        EXPECT_TRUE(near(s.at(5, 5), level ? 0xFF808080u : 0xFF000000u, 2)) << level;
    }
}

TEST(Images, DataUrlForms) {
    EXPECT_EQ(svgscene::decode_base64("QUJD"), (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(svgscene::decode_base64("QUJD===="), (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(svgscene::decode_base64("Q U\nJ\r\nD"), (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(svgscene::decode_base64("QUI"), (std::vector<std::uint8_t>{'A', 'B'}));
    std::string b64 = qvwin::base64_encode(halves_png());
    std::string wrapped;
    for (std::size_t i = 0; i < b64.size(); i += 60) wrapped += b64.substr(i, 60) + "\n  ";
    struct Case {
        std::string href;
        bool decodes;
    } cases[] = {
        {"data:image/png;base64," + b64, true},
        {"  DATA:image/png;BASE64," + b64 + "  ", true},
        {"data:image/png;base64," + wrapped, true},
        {"data:;base64," + b64, true},
        {"data:image/svg+xml,%3Csvg%3E", false},
        {"data:," + b64, false},
        {"data:image/png;base64", false},
        {"data:image/png;base64,", false},
        {"   ", false},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        auto image = svgscene::decode_image_href(c.href, "");
        EXPECT_EQ(image != nullptr, c.decodes) << c.href.substr(0, 40);
        if (image) {
            EXPECT_EQ(image->width, 100u);
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Images, FilesRelativeAbsoluteAndUnsafeKinds) {
    qv::test::TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("img").c_str(), 0700), 0);
    ASSERT_TRUE(qv::test::write_file(dir.file("img/a.png"), halves_png()));
    EXPECT_TRUE(svgscene::decode_image_href("img/a.png", dir.path()));
    EXPECT_TRUE(svgscene::decode_image_href("FILE://" + dir.file("img/a.png"), "/nowhere"));
    EXPECT_TRUE(svgscene::decode_image_href(dir.file("img/a.png"), ""));
    EXPECT_FALSE(svgscene::decode_image_href("img/a.png", "/nowhere"));
    EXPECT_FALSE(svgscene::decode_image_href("file://", dir.path()));
    // A FIFO nobody writes to, a device without end and a folder: no image, no hang.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(svgscene::decode_image_href(dir.file("fifo"), ""));
    EXPECT_FALSE(svgscene::decode_image_href("/dev/zero", ""));
    EXPECT_FALSE(svgscene::decode_image_href("img", dir.path()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Scene s(svg_doc("<image width=\"10\" height=\"10\" href=\"" + dir.file("fifo") +
                    "\"/><image width=\"10\" height=\"10\" href=\"/dev/zero\"/>"), 40, 40);
    auto stats = s.pass();
    EXPECT_EQ(stats.notes["image-unresolved"], 2);
    EXPECT_EQ(stats.images, 0);
}

int g_decodes = 0;
void count_decode(std::size_t) { ++g_decodes; }
int g_host_calls = 0;
std::shared_ptr<const gfx::Image> host_decoder(const std::uint8_t* bytes, std::size_t count) {
    ++g_host_calls;
    if (count < 4 || bytes[0] != 'I') return nullptr;
    auto image = std::make_shared<gfx::Image>();
    image->width = image->height = 1;
    image->pixels = {0xFF00FF00u};
    return image;
}

TEST(Images, DecodedOncePerKeyAcrossPassesAndZoom) {
    qv::test::TempDir dir;
    ASSERT_TRUE(qv::test::write_file(dir.file("a.png"), halves_png()));
    g_decodes = 0;
    svgscene::set_image_decode_observer(count_decode);
    Scene s(svg_doc("<image width=\"100\" height=\"50\" href=\"a.png\"/><image y=\"60\" width=\"10\" height=\"10\" href=\"broken.png\"/>", 100, 80), 100, 80);
    s.renderer->document_folder = dir.path();
    for (double pixel : {1.0, 1.0, 0.25, 3.0}) {
        s.renderer->pixel_size = pixel;
        auto stats = s.pass();
        EXPECT_EQ(stats.notes["image-unresolved"], 1);  // noted every pass, never decoded again
    }
    EXPECT_EQ(g_decodes, 1);  // the missing file is not read as bytes at all
    EXPECT_TRUE(near(s.at(10, 10), 0xFFFF0000, 0));
    svgscene::set_image_decode_observer(nullptr);
}

TEST(Images, HostDecoderTakesWhatTheCodecsDoNot) {
    qv::test::TempDir dir;
    std::string tiff("II*\0\x08\0\0\0\0\0", 10);
    ASSERT_TRUE(qv::test::write_file(dir.file("a.tif"), tiff));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(svgscene::decode_image_href("a.tif", dir.path()));
    EXPECT_FALSE(svgscene::decode_image_href("a.tif", dir.path()));
    std::string message = "svgscene: <image> not decoded — Skia registers PNG/JPEG/WebP/GIF/BMP only and "
                          "no host raster fallback is installed (a.tif)\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + message);
    std::string long_href(200, 'x');
    testing::internal::CaptureStderr();
    EXPECT_FALSE(svgscene::decode_image_href("data:image/x;base64," + long_href, ""));
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("(data:image/x;base64," + std::string(157 - 20, 'x') + "...)\n"), std::string::npos);

    g_host_calls = 0;
    svgscene::SceneRenderer::set_host_raster_decoder(host_decoder);
    auto image = svgscene::decode_image_href("a.tif", dir.path());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0xFF00FF00u);
    EXPECT_EQ(g_host_calls, 1);
    EXPECT_TRUE(svgscene::decode_image_href(data_url(halves_png()), ""));
    EXPECT_EQ(g_host_calls, 1);  // PNG stays with the registered codecs
    svgscene::SceneRenderer::set_host_raster_decoder(nullptr);
}

struct FakeProvider : svgscene::PlacedGraphicProvider {
    std::shared_ptr<const gfx::Image> raster = [] {
        auto i = std::make_shared<gfx::Image>();
        i->width = 4;
        i->height = 4;
        i->pixels.assign(16, 0xFF00FF00u);
        return i;
    }();
    std::string stamp;
    bool missing = false;
    int rasters = 0, separations = 0;
    std::vector<double> scales;
    std::vector<std::string> links;
    std::uint64_t gen = 1;

    int classify_link(const std::string& link) override { return link.find(".pdf") != std::string::npos ? 1 : 0; }
    std::shared_ptr<const gfx::Image> raster_for_link(const std::string& link, double scale) override {
        ++rasters;
        scales.push_back(scale);
        links.push_back(link);
        return missing ? nullptr : raster;
    }
    bool link_missing(const std::string&) override { return missing; }
    std::string render_stamp(const std::string&) override { return stamp; }
    std::uint64_t generation() override { return gen; }
    std::shared_ptr<const gfx::Image> separation_raster(const std::string&, double, const std::string&) override {
        ++separations;
        return nullptr;
    }
};

TEST(PlacedGraphics, SourceKeysAndRasterLevels) {
    struct Level {
        double pixel;
        int level;
    } levels[] = {{1, 0}, {0.5, 1}, {0.3, 1}, {3, -2}, {0, 0}, {-1, 0}, {std::ldexp(1.0, -20), 16}, {1e9, -16}};
    for (const Level& l : levels) EXPECT_EQ(svgscene::raster_scale_level(l.pixel), l.level) << l.pixel;

    FakeProvider provider;
    struct Case {
        std::string attrs;
        std::string stamp;
        std::string key, link;
    } cases[] = {
        {R"x(href="a.png" data-idml-link="b.pdf")x", "", "a.png", ""},
        {R"x(data-idml-link="b.pdf")x", "", "b.pdf\x1F" "1", "b.pdf"},
        {R"x(data-idml-link="b.pdf" data-idml-pdf-page="2")x", "", "b.pdf#page=2\x1F" "1", "b.pdf#page=2"},
        {R"x(data-idml-link="b.pdf" data-idml-pdf-crop="1")x", "", "b.pdf#page=1&crop=1\x1F" "1", "b.pdf#page=1&crop=1"},
        {R"x(data-idml-link="b.pdf" data-idml-pdf-page="3" data-idml-pdf-box="Art")x", "", "b.pdf#page=3\x1F" "1", "b.pdf#page=3"},
        {R"x(data-idml-link="b.pdf" data-idml-pdf-crop="2" data-idml-pdf-box="Art")x", "s7", "b.pdf#page=1&crop=2&box=Art\x1F" "1\x1Fs7", "b.pdf#page=1&crop=2&box=Art"},
        {R"x(data-idml-link="c.tif" data-idml-separation="Cyan")x", "", "c.tif\x1F" "1\x1Fsep=Cyan", "c.tif"},
        {R"x(width="3")x", "", "", ""},
    };
    for (const Case& c : cases) {
        svgscene::Document doc = svgscene::parse_document(svg_doc("<image " + c.attrs + "/>"));
        provider.stamp = c.stamp;
        std::string link = "stale";
        EXPECT_EQ(svgscene::image_source_key(doc.root.children[0].children[0], 0.5, &provider, link), c.key) << c.attrs;
        EXPECT_EQ(link, c.link) << c.attrs;
    }
}

std::string placed(const std::string& extra) {
    return R"x(<g class="ovra-idml-graphic" clip-path="url(#frame)"><image x="10" y="10" width="20" height="20" data-idml-link="pic.tif" )x" +
           extra + "/></g>";
}

TEST(PlacedGraphics, BoxesAndCounters) {
    const std::string defs = R"x(<defs><clipPath id="frame"><rect x="10" y="10" width="20" height="20"/></clipPath></defs>)x";
    FakeProvider provider;
    struct Case {
        const char* name;
        std::string body;
        std::function<void(svgscene::SceneRenderer&)> setup;
        std::uint32_t centre, corner_line;  // colour inside, colour on the box's diagonal near a corner
        int images, linked, previews, unavailable, missing, groups;
    } cases[] = {
        {"drawn from the provider", placed(""), [](auto&) {}, 0xFF00FF00, 0xFF00FF00, 1, 1, 0, 0, 0, 1},
        {"raster off: the frame's grey box", placed(""), [](auto& r) { r.display.raster = 0; },
         0xFFBFBFBF, 0xFFBFBFBF, 1, 1, 0, 0, 0, 1},
        {"vector off leaves rasters", placed(""), [](auto& r) { r.display.vector = 0; }, 0xFF00FF00, 0xFF00FF00, 1, 1, 0, 0, 0, 1},
        {"image alone greyed with preview", R"x(<image x="10" y="10" width="20" height="20" data-idml-link="v.pdf" data-idml-preview="data:,"/>)x",
         [](auto& r) { r.display.vector = 0; }, 0xFFBFBFBF, 0xFFBFBFBF, 1, 1, 1, 0, 0, 0},
        {"outline mode", placed(""), [](auto& r) { r.outline_mode = true; }, 0xFFBFBFBF, 0xFF000000, 1, 1, 0, 0, 0, 1},
        {"missing link, shown", placed(""), [](auto& r) { r.show_missing_links = true; }, 0xFFFFFFFF, 0xFFA0A0A0 /* a half-pixel 0x808080 line */, 0, 0, 0, 1, 1, 1},
        {"missing link, hidden", placed(""), [](auto&) {}, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        provider.missing = std::string(c.name).find("missing") != std::string::npos;
        Scene s(svg_doc(defs + c.body), 40, 40);
        s.renderer->placed_graphics = &provider;
        s.renderer->pixel_size = 1;
        c.setup(*s.renderer);
        auto stats = s.pass();
        EXPECT_TRUE(near(s.at(20, 17), c.centre, 2)) << c.name << " " << std::hex << s.at(20, 17);
        EXPECT_TRUE(near(s.at(12, 12), c.corner_line, 40)) << c.name << " " << std::hex << s.at(12, 12);
        EXPECT_EQ(stats.images, c.images) << c.name;
        EXPECT_EQ(stats.linked_images, c.linked) << c.name;
        EXPECT_EQ(stats.previews, c.previews) << c.name;
        EXPECT_EQ(stats.placed_unavailable, c.unavailable) << c.name;
        EXPECT_EQ(stats.missing_links, c.missing) << c.name;
        EXPECT_EQ(stats.groups, c.groups) << c.name;
    }
    // Without a provider a placed graphic is not obtained and nothing is asked.
    Scene s(svg_doc(defs + placed("")), 40, 40);
    auto stats = s.pass();
    EXPECT_EQ(stats.placed_unavailable, 1);
    EXPECT_EQ(stats.placed_requests, 0);
}

TEST(PlacedGraphics, CachedAcrossPassesUntilTheLevelChanges) {
    FakeProvider provider;
    Scene s(svg_doc(placed(R"x(data-idml-separation="Black")x") + "<image width=\"5\" height=\"5\" data-idml-link=\"gone.tif\"/>"), 40, 40);
    s.renderer->placed_graphics = &provider;
    s.renderer->pixel_size = 0.5;
    auto first = s.pass();
    EXPECT_EQ(first.placed_requests, 2);
    EXPECT_EQ(provider.separations, 1);  // the separation is asked first, then the composite
    ASSERT_FALSE(provider.scales.empty());
    EXPECT_DOUBLE_EQ(provider.scales[0], 2);
    auto second = s.pass();
    EXPECT_EQ(second.placed_requests, 0);  // cache hits
    s.renderer->pixel_size = 0.4;          // same power of two
    EXPECT_EQ(s.pass().placed_requests, 0);
    s.renderer->pixel_size = 0.2;
    EXPECT_EQ(s.pass().placed_requests, 2);

    // Priming keeps the visited entries and answers their images; removed nodes are pruned.
    s.renderer->prime_image_textures(nullptr, false);
    std::uint64_t id = s.doc.root.children[0].children[0].children[0].nid;
    EXPECT_EQ(s.renderer->image_texture(id), provider.raster);
    std::size_t before = s.renderer->image_cache->entries.size();
    s.doc.root.children[0].children.pop_back();
    s.renderer->prime_image_textures(nullptr, false);
    EXPECT_EQ(s.renderer->image_cache->entries.size(), before - 1);
}

TEST(Images, PrimingDecodesHrefImagesBeforeTheFirstPass) {
    g_decodes = 0;
    svgscene::set_image_decode_observer(count_decode);
    Scene s(svg_doc("<image width=\"100\" height=\"50\" href=\"" + data_url(halves_png()) + "\"/>", 100, 50), 100, 50);
    s.renderer->prime_image_textures(nullptr, false);
    EXPECT_EQ(g_decodes, 1);
    std::uint64_t id = s.doc.root.children[0].children[0].nid;
    ASSERT_TRUE(s.renderer->image_texture(id));
    s.pass();
    s.renderer->prime_image_textures(nullptr, true);
    EXPECT_EQ(g_decodes, 1);
    EXPECT_TRUE(near(s.at(10, 10), 0xFFFF0000, 0));
    svgscene::set_image_decode_observer(nullptr);
}

TEST(Images, MakeImagePremultipliesAndShrinksHugeSides) {
    gfx::RgbaImage rgba;
    rgba.width = 1;
    rgba.height = 1;
    rgba.pixels = {255, 0, 0, 128};
    auto image = gfx::make_image(rgba);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[0], 0x80800000u);
    // A 40,000 × 1 PNG comes out at most 32,767 wide.
    auto wide = gfx::decode_image(reinterpret_cast<const std::uint8_t*>(png_bytes(40000, 1, [](int, int) { return 0xFF112233u; }).data()), 0);
    EXPECT_FALSE(wide);
    std::string bytes = png_bytes(40000, 1, [](int, int) { return 0xFF112233u; });
    wide = gfx::decode_image(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(wide);
    EXPECT_LE(wide->width, gfx::kMaxImageSide);
}

TEST(Images, CubicResampleKeepsFlatAreasAndUntouchedAxes) {
    auto ramp = std::make_shared<gfx::Image>();
    ramp->width = 64;
    ramp->height = 16;
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) ramp->pixels.push_back(0xFF000000u | (y * 16) << 8 | 0x40);
    }
    auto small = gfx::resample_cubic(*ramp, 10, 16);  // only the flat axis shrinks
    ASSERT_TRUE(small);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 10; ++x) EXPECT_EQ(small->pixels[y * 10 + x], ramp->pixels[y * 64]) << x << "," << y;
    }
    auto both = gfx::resample_cubic(*ramp, 7, 5);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->pixels.size(), 35u);
    EXPECT_EQ(gfx::cached_resample_cubic(*ramp, 7, 5), gfx::cached_resample_cubic(*ramp, 7, 5));
}

}  // namespace
