// Document thumbnails: names hashed from paths, image sizes from page shapes, rendering through
// the document, and the cache written and found again.

#include "foundation/thumbnail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Pages of a given rectangle; draws a red square over the page's left half.
class FakeDocument : public ThumbnailSource {
public:
    std::optional<PageRect> page;
    PageRect own_box{0, 0, 100, 100};
    int draws = 0;
    PageRect drawn_area;
    HostPlacedGraphics* drawn_provider = nullptr;

    std::optional<PageRect> first_page() const override { return page; }
    PageRect box() const override { return own_box; }
    void draw_area(gfx::Canvas* canvas, const PageRect& area,
                   HostPlacedGraphics* provider) override {
        ++draws;
        drawn_area = area;
        drawn_provider = provider;
        // Paints beyond the page too: the clip must keep it inside.
        canvas->fill_rect(area.x - 1000, area.y - 1000, area.x + area.width / 2,
                          area.y + area.height + 1000, 0xFFFF0000);
    }
};

std::string file_name(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

TEST(Thumbnail, NamesAreHashesOfTheExactPath) {
    const std::string dir = thumbnail_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir, std::string(std::getenv("XDG_DATA_HOME")) + "/Quorvel/thumbs");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/ann/Docs/A.idml", "8b38833986556e5b.png"},
        {"/home/ann/docs/a.idml", "8b1b70f33580f01b.png"},  // case matters on Linux
        {"/tmp/\xc3\x9c\xf0\x9f\x98\x80.idml", "633fe2f9e1d909bb.png"},
    };
    for (const auto& c : cases) {
        const std::string path = thumbnail_path(c.path);
        EXPECT_EQ(file_name(path), c.name) << c.path;
        EXPECT_EQ(path, dir + "/" + c.name);
    }
    EXPECT_EQ(thumbnail_path(""), "");
    // Bytes that are not UTF-8 still give distinct names.
    EXPECT_NE(thumbnail_path("/tmp/\xff.idml"), thumbnail_path("/tmp/\xfe.idml"));
    EXPECT_NE(thumbnail_path("/tmp/\xe9.idml"), thumbnail_path("/tmp/\xc3\xa9.idml"));
    EXPECT_NE(thumbnail_path("/tmp/\xe9.idml"), thumbnail_path("/tmp/\xef\xbf\xbd.idml"));
}

TEST(Thumbnail, ImageSizeFollowsThePageShape) {
    const struct {
        PageRect page;
        int width, height;
    } cases[] = {
        {{0, 0, 612, 792}, 99, 128},
        {{0, 0, 792, 612}, 128, 99},
        {{0, 0, 1, 10000}, 1, 128},
        {{-50, 20, 300, 300}, 128, 128},
    };
    for (const auto& c : cases) {
        FakeDocument doc;
        doc.page = c.page;
        auto image = render_document_thumbnail(doc);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), c.width) << c.page.width << "x" << c.page.height;
        EXPECT_EQ(image->height(), c.height) << c.page.width << "x" << c.page.height;
    }
}

TEST(Thumbnail, UnusablePagesGiveNoImage) {
    const double nan = std::nan("");
    const PageRect bad[] = {{0, 0, 0, 100}, {0, 0, 100, -1}, {0, 0, nan, 100},
                            {0, 0, INFINITY, 100}, {nan, 0, 100, 100}};
    for (const PageRect& page : bad) {
        FakeDocument doc;
        doc.page = page;
        EXPECT_EQ(render_document_thumbnail(doc), nullptr);
        EXPECT_FALSE(write_document_thumbnail("/tmp/x.idml", doc));
        EXPECT_EQ(doc.draws, 0);
    }
}

TEST(Thumbnail, RendersThePageOnWhiteWithAGreyBorder) {
    FakeDocument doc;
    doc.page = PageRect{100, 200, 612, 792};
    auto image = render_document_thumbnail(doc);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(doc.draws, 1);
    EXPECT_EQ(doc.drawn_area.x, 100);
    EXPECT_EQ(doc.drawn_area.height, 792);
    EXPECT_EQ(image->pixel(0, 0), 0xFFB0B0B0u);
    EXPECT_EQ(image->pixel(98, 127), 0xFFB0B0B0u);
    EXPECT_EQ(image->pixel(20, 60), 0xFFFF0000u);  // the document's paint, scaled
    EXPECT_EQ(image->pixel(80, 60), 0xFFFFFFFFu);  // white where it did not paint

    // Without pages the document's own box is drawn.
    FakeDocument no_pages;
    no_pages.own_box = PageRect{0, 0, 50, 25};
    auto boxed = render_document_thumbnail(no_pages);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->width(), 128);
    EXPECT_EQ(boxed->height(), 64);
}

TEST(Thumbnail, WritesTheCacheAndFindsItWhileTheDocumentExists) {
    test::TempDir docs;
    const std::string doc_path = docs.file("Brochure.idml");
    ASSERT_TRUE(test::write_file(doc_path, "PK"));
    EXPECT_EQ(cached_thumbnail_path(doc_path), "");

    FakeDocument doc;
    doc.page = PageRect{0, 0, 792, 612};
    ASSERT_TRUE(write_document_thumbnail(doc_path, doc));
    const std::string cached = cached_thumbnail_path(doc_path);
    ASSERT_EQ(cached, thumbnail_path(doc_path));
    std::string png = test::read_file(cached);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto be32 = [&](std::size_t at) {
        return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
               (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
    };
    EXPECT_EQ(be32(16), 128u);  // IHDR width and height
    EXPECT_EQ(be32(20), 99u);
    // Only the thumbnail is left in the folder: no temporary files.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(thumbnail_dir())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    // A later write replaces it; a vanished document has no cached thumbnail.
    doc.page = PageRect{0, 0, 10, 20};
    ASSERT_TRUE(write_document_thumbnail(doc_path, doc));
    png = test::read_file(cached);
    EXPECT_EQ(be32(16), 64u);
    EXPECT_EQ(be32(20), 128u);
    std::filesystem::remove(doc_path);
    EXPECT_EQ(cached_thumbnail_path(doc_path), "");
    EXPECT_TRUE(std::filesystem::exists(cached));
}

TEST(Thumbnail, OneProviderMadeOnFirstUseForPixelSize128) {
    int made = 0, size = 0;
    auto provider = std::shared_ptr<HostPlacedGraphics>(
        reinterpret_cast<HostPlacedGraphics*>(new int(7)),
        [](HostPlacedGraphics* p) { delete reinterpret_cast<int*>(p); });
    set_thumbnail_provider_factory([&](int pixel_size) {
        ++made;
        size = pixel_size;
        return provider;
    });
    FakeDocument doc;
    doc.page = PageRect{0, 0, 10, 10};
    (void)render_document_thumbnail(doc);
    (void)render_document_thumbnail(doc);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(size, 128);
    EXPECT_EQ(doc.drawn_provider, provider.get());
    set_thumbnail_provider_factory(nullptr);
}

TEST(Thumbnail, NoDataFolderMeansNoThumbnails) {
    const std::string data = std::getenv("XDG_DATA_HOME");
    const std::string home = std::getenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    FakeDocument doc;
    doc.page = PageRect{0, 0, 10, 10};
    EXPECT_EQ(thumbnail_dir(), "");
    EXPECT_EQ(thumbnail_path("/tmp/a.idml"), "");
    EXPECT_FALSE(write_document_thumbnail("/tmp/a.idml", doc));
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(thumbnail_dir(), home + "/.local/share/Quorvel/thumbs");
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

}  // namespace
}  // namespace qv
