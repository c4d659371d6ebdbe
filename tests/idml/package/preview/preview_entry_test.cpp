// Preview entries: the index text, which entries are read, safe file names, raster sizing and
// the lenient base64 of pasted previews.
#include "idml/package/preview/preview_entry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "idml/package/xml_text.h"
#include "svgscene/core/xml_reader.h"

namespace {

idml::PreviewEntry entry(const std::string& self) {
    idml::PreviewEntry e;
    e.LinkSelf = self;
    e.File = self + ".png";
    e.Mime = "image/png";
    e.PixelWidth = 40;
    e.PixelHeight = 30;
    e.Ppi = 72.5;
    return e;
}

const svgscene::Node* root_of(const svgscene::Document& d) {
    for (const auto& c : d.root.children)
        if (c.is_element()) return &c;
    return nullptr;
}

}  // namespace

TEST(PreviewEntry, IndexTextIsSortedEscapedAndLeavesOutEmptyValues) {
    idml::PreviewEntry b = entry("ub");
    b.SourceURI = "file:///a&b/\"c\".tif";
    b.SourceBytes = "1200";
    b.SourceStamp = "1700000000";
    idml::PreviewEntry a = entry("ua");
    a.Mime.clear();
    a.Ppi = 0;
    a.File = "ua.jpg";
    EXPECT_EQ(idml::previews_index_xml({b, a}),
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<qvPreviews:Previews xmlns:qvPreviews=\"") +
                  idml::kPreviewsNamespace +
                  "\" Version=\"1\">\n"
                  "\t<Preview LinkSelf=\"ua\" File=\"ua.jpg\" PixelWidth=\"40\" "
                  "PixelHeight=\"30\" Ppi=\"0\"/>\n"
                  "\t<Preview LinkSelf=\"ub\" File=\"ub.png\" Mime=\"image/png\" "
                  "PixelWidth=\"40\" PixelHeight=\"30\" Ppi=\"72.5\" "
                  "SourceURI=\"file:///a&amp;b/&quot;c&quot;.tif\" SourceBytes=\"1200\" "
                  "SourceStamp=\"1700000000\"/>\n"
                  "</qvPreviews:Previews>\n");
    // Read back, the entries come out as written.
    const auto doc = svgscene::parse_document(idml::previews_index_xml({b, a}));
    const auto list = idml::parse_preview_entries(root_of(doc));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].SourceURI, b.SourceURI);
    EXPECT_EQ(list[1].Ppi, 72.5);
    EXPECT_EQ(idml::find_preview(list, "ub"), &list[1]);
    EXPECT_EQ(idml::find_preview(list, ""), nullptr);
}

TEST(PreviewEntry, OnlyValidEntriesAreRead) {
    const auto doc = svgscene::parse_document(
        "<r><Preview LinkSelf=\"a\" File=\"a.png\" PixelWidth=\"3\" PixelHeight=\"2\"/>"
        "<Preview LinkSelf=\"b\" File=\"b.png\" PixelWidth=\"0\" PixelHeight=\"2\"/>"
        "<Preview LinkSelf=\"c\" PixelWidth=\"3\" PixelHeight=\"2\"/>"
        // A file name that would reach the index itself or leave the folder.
        "<Preview LinkSelf=\"d\" File=\"index.xml\" PixelWidth=\"3\" PixelHeight=\"2\"/>"
        "<Preview LinkSelf=\"e\" File=\"../designmap.xml\" PixelWidth=\"3\" PixelHeight=\"2\"/>"
        "<Preview LinkSelf=\"f\" File=\"a\\b.png\" PixelWidth=\"3\" PixelHeight=\"2\"/>"
        "<x:Preview LinkSelf=\"g\" File=\"g.png\" PixelWidth=\"7px\" PixelHeight=\"2\"/></r>");
    const auto list = idml::parse_preview_entries(root_of(doc));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].LinkSelf, "a");
    EXPECT_EQ(list[1].LinkSelf, "g");
    EXPECT_EQ(list[1].PixelWidth, 7);
    EXPECT_TRUE(idml::parse_preview_entries(nullptr).empty());
}

TEST(PreviewEntry, FileNamesAreOneSafeSegment) {
    const struct {
        const char* self;
        const char* mime;
        const char* file;
    } cases[] = {
        {"u1a", "image/png", "u1a.png"},   {"u1a", "image/tiff", "u1a.tif"},
        {"u1a", "image/gif", "u1a.gif"},   {"u1a", "image/vnd.adobe.photoshop", "u1a.psd"},
        {"u1a", "", "u1a.jpg"},            {"u1a", "image/webp", "u1a.jpg"},
        {"..", "image/png", "...png"},     {"../../x", "", "..%2F..%2Fx.jpg"},
        {"a\\b", "", "a%5Cb.jpg"},         {"50%", "", "50%25.jpg"},
        {"tab\there", "", "tab%09here.jpg"},
    };
    for (const auto& c : cases) {
        const std::string file = idml::preview_file_name(c.self, c.mime);
        EXPECT_EQ(file, c.file) << c.self;
        idml::PreviewEntry e = entry("x");
        e.File = file;
        EXPECT_TRUE(e.valid()) << file;
    }
}

TEST(PreviewEntry, EntryFromImage) {
    idml::PreviewImage image{"bytes", "", 100, 50, 144.0, "5000", "1700000000"};
    const auto e = idml::preview_entry_from_image(image, "u9", "file:///x.psd");
    EXPECT_EQ(e.File, "u9.jpg");
    EXPECT_EQ(e.Mime, "image/jpeg");
    EXPECT_EQ(e.PixelWidth, 100);
    EXPECT_EQ(e.Ppi, 144.0);
    EXPECT_EQ(e.SourceURI, "file:///x.psd");
    EXPECT_EQ(e.SourceStamp, "1700000000");
}

TEST(PreviewEntry, RasterPlan) {
    const struct {
        int w, h;
        double pw, ph;
        bool ok;
        int width, height, factor;
    } cases[] = {
        {4000, 3000, 400, 300, true, 500, 375, 8}, {1024, 1024, 100, 100, true, 512, 512, 2},
        {513, 100, 100, 20, true, 256, 50, 2},     {6000, 10, 100, 1, true, 750, 1, 8},
        {300, 200, 72, 48, true, 300, 200, 1},     {0, 10, 10, 10, false, 0, 0, 1},
        {10, 10, std::nan(""), 10, false, 0, 0, 1}, {10, 10, 10, 0, false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const auto plan = idml::preview_raster_plan(c.w, c.h, c.pw, c.ph);
        EXPECT_EQ(plan.ok, c.ok) << c.w;
        EXPECT_EQ(plan.width, c.width) << c.w;
        EXPECT_EQ(plan.height, c.height) << c.w;
        EXPECT_EQ(plan.factor, c.factor) << c.w;
    }
    EXPECT_DOUBLE_EQ(idml::preview_raster_plan(4000, 3000, 400, 300).ppi, 90.0);
}

TEST(PreviewEntry, LenientBase64) {
    const struct {
        std::string text, bytes;
    } cases[] = {
        {"aGVsbG8=", "hello"},        {"aGVs\r\nbG8=", "hello"}, {"aGVsbG8", "hello"},
        {"aGVs=bG8=", "hel"},         {"aGV*bG8=", ""},           {std::string("aG\0V", 4), ""},
        {"", ""},                     {"YQ", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(idml::base64_decode(c.text), c.bytes) << c.text;
    idml::PreviewEntry e = entry("ua");
    EXPECT_EQ(idml::preview_entry_xml(e, "hello"),
              "<Preview LinkSelf=\"ua\" File=\"ua.png\" Mime=\"image/png\" PixelWidth=\"40\" "
              "PixelHeight=\"30\" Ppi=\"72.5\" Data=\"aGVsbG8=\"/>");
}

TEST(PreviewEntry, XmlTextConversions) {
    EXPECT_EQ(qv::xml_escape("a&b<c>\"d\"'e'\t"), "a&amp;b&lt;c&gt;&quot;d&quot;'e'\t");
    EXPECT_EQ(idml::xml_unescape("a&amp;b&lt;&gt;&quot;&apos;&#65;&#x42;&bogus;"),
              "a&b<>\"'AB&bogus;");
    EXPECT_EQ(idml::xml_unescape("plain"), "plain");
}
