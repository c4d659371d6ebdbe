#include "io/export/page_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "svgscene/core/xml_reader.h"

namespace {

using svgexport::PdfPageRect;

// Hands out a fixed image per link key and records the keys asked.
class FakeProvider : public svgscene::PlacedGraphicProvider {
public:
    std::map<std::string, std::shared_ptr<const gfx::Image>> images;
    std::vector<std::string> asked;
    int classify_link(const std::string&) override { return 0; }
    std::shared_ptr<const gfx::Image> raster_for_link(const std::string& link, double) override {
        asked.push_back(link);
        auto it = images.find(link);
        return it == images.end() ? nullptr : it->second;
    }
    bool link_missing(const std::string& link) override { return !images.count(link); }
    std::string render_stamp(const std::string&) override { return {}; }
    std::uint64_t generation() override { return 0; }
    std::shared_ptr<const gfx::Image> separation_raster(const std::string&, double,
                                                        const std::string&) override {
        return nullptr;
    }
};

std::shared_ptr<const gfx::Image> image(std::uint32_t argb_last) {
    auto img = std::make_shared<gfx::Image>();
    img->width = 2;
    img->height = 1;
    img->pixels = {0xFF336699u, argb_last};
    return img;
}

const char* kScene =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
    "viewBox=\"0 0 10 10\" preserveAspectRatio=\"none\">"
    "<defs id=\"d\"/>"
    "<g data-idml-spread=\"s1\"><g data-idml-page=\"p1\"/><rect id=\"r1\"/></g>"
    "<g data-idml-spread=\"s2\"><g data-idml-page=\"p2\"/>"
    "<g id=\"grp\" data-idml-self=\"g1\"><rect id=\"a\" data-idml-self=\"ia\"><title>t</title></rect>"
    "<rect id=\"b\" data-idml-self=\"ib\"/></g>"
    "<rect id=\"guide\" data-ovra-screen-only=\"false\"/></g>"
    "</svg>";

std::string page_svg(const std::string& page_self, std::vector<std::string> items = {},
                     svgexport::PlacedGraphics* graphics = nullptr,
                     const std::string& scene = kScene) {
    const svgscene::Document doc = svgscene::parse_document(scene);
    PdfPageRect page;
    page.x = 612;
    page.y = 0;
    page.w = 595.2756;
    page.h = 842;
    std::string out;
    std::string error;
    EXPECT_TRUE(svgexport::build_page_svg(doc, page, page_self, out, &error, graphics, items)) << error;
    return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PageSvg, RootSpreadCutAndScreenOnly) {
    const std::string all = page_svg("");
    EXPECT_EQ(all.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size(), 39u);
    EXPECT_FALSE(has(all, "DOCTYPE"));
    EXPECT_TRUE(has(all, "width=\"595.28\""));
    EXPECT_TRUE(has(all, "height=\"842\""));
    EXPECT_TRUE(has(all, "viewBox=\"612 0 595.28 842\""));
    EXPECT_FALSE(has(all, "preserveAspectRatio"));
    EXPECT_TRUE(has(all, "id=\"r1\"") && has(all, "id=\"a\""));
    EXPECT_FALSE(has(all, "id=\"guide\""));  // screen-only whatever its value

    const std::string cut = page_svg("p2");
    EXPECT_FALSE(has(cut, "id=\"r1\""));
    EXPECT_TRUE(has(cut, "id=\"d\""));  // no spread attribute: kept
    EXPECT_TRUE(has(cut, "id=\"a\""));
    EXPECT_TRUE(has(page_svg("nowhere"), "id=\"r1\""));
}

TEST(PageSvg, SelectionKeepsContainersAndWholeItems) {
    const std::string out = page_svg("p2", {"ia"});
    EXPECT_TRUE(has(out, "id=\"grp\""));
    EXPECT_TRUE(has(out, "<title>t</title>"));
    EXPECT_FALSE(has(out, "id=\"b\""));
    EXPECT_TRUE(has(out, "id=\"d\""));

    const svgscene::Document doc = svgscene::parse_document(kScene);
    EXPECT_TRUE(svgexport::nodes_outside_items(doc, {}).empty());
    EXPECT_EQ(svgexport::nodes_outside_items(doc, {"ia"}).size(), 1u);
}

TEST(PageSvg, PlacedGraphicsInlined) {
    const std::string scene =
        "<svg><image id=\"o\" data-idml-link=\"file:/o.png\"/>"
        "<image id=\"t\" data-idml-link=\"file:/t.png\"/>"
        "<image id=\"c\" data-idml-link=\"file:/c.pdf\" data-idml-pdf-crop=\"1,2,3,4\" data-idml-pdf-box=\"trim\"/>"
        "<image id=\"k\" data-idml-link=\"file:/k.pdf\" data-idml-pdf-box=\"trim\"/>"
        "<image id=\"h\" href=\"keep.png\" data-idml-link=\"file:/h.png\"/></svg>";
    FakeProvider provider;
    provider.images["file:/o.png"] = image(0xFF000000u);
    provider.images["file:/t.png"] = image(0x00000000u);
    svgexport::PlacedGraphics graphics;
    graphics.provider = &provider;
    const std::string out = page_svg("", {}, &graphics, scene);
    EXPECT_TRUE(has(out, "id=\"o\" data-idml-link=\"file:/o.png\" href=\"data:image/jpeg;base64,/9j/"));
    EXPECT_TRUE(has(out, "id=\"t\" data-idml-link=\"file:/t.png\" href=\"data:image/png;base64,iVBOR"));
    EXPECT_TRUE(has(out, "href=\"keep.png\""));
    EXPECT_EQ(graphics.drawn, 2);
    EXPECT_EQ(graphics.missing, 2);
    EXPECT_EQ(provider.asked, (std::vector<std::string>{"file:/o.png", "file:/t.png",
                                                        "file:/c.pdf#page=1&crop=1,2,3,4&box=trim",
                                                        "file:/k.pdf"}));
    // Without graphics nothing is inlined or counted.
    EXPECT_FALSE(has(page_svg("", {}, nullptr, scene), "base64"));
}

TEST(PageSvg, Refusals) {
    const svgscene::Document doc = svgscene::parse_document(kScene);
    std::string out = "kept", error;
    PdfPageRect page;
    page.h = 842;
    EXPECT_FALSE(svgexport::build_page_svg(doc, page, "", out, &error, nullptr, {}));
    EXPECT_EQ(error, "the page has a non-positive size");
    EXPECT_EQ(out, "kept");
    page.w = std::nan("");
    EXPECT_FALSE(svgexport::build_page_svg(doc, page, "", out, &error, nullptr, {}));
    page.w = 10;
    EXPECT_FALSE(svgexport::build_page_svg(svgscene::parse_document("<g/>"), page, "", out, &error,
                                           nullptr, {}));
    EXPECT_EQ(error, "no <svg> root");
    EXPECT_EQ(out, "kept");
}

TEST(PageSvg, FormatDimension) {
    const std::pair<double, const char*> cases[] = {
        {612, "612"}, {595.2756, "595.28"}, {1234.567, "1234.6"}, {0.5, "0.5"}, {123456, "1.2346e+05"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(svgexport::format_dimension(value), text);
}

}  // namespace
