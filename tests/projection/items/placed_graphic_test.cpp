// Placed graphics and frame content: media types by first bytes, data URIs, page numbers out of
// range, and a document whose frames hold a linked picture, an embedded one, a PDF page with its
// crop and box, a clipping path, two pictures in one frame and pasted items with a text frame.
#include <gtest/gtest.h>

#include "projection/items/placed_graphic.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/items/item_docs.h"

using namespace qv::test::projfx;
namespace proxy = idml::proxy;

TEST(PlacedGraphic, MediaTypesByFirstBytes) {
    const struct {
        const char* base64;
        const char* type;  // empty: none
    } cases[] = {
        {"iVBORw0KGgoAAAANSUhEUg", "image/png"},
        {"/9j/4AAQSkZJRg", "image/jpeg"},
        {"/9", ""},  // one byte
        {"R0lGODlh", "image/gif"},
        {"UklGRiQAAABXRUJQVlA4", "image/webp"},
        {"UklGRiQAAABXQVZF", ""},
        {"SUkqAAgAAAA", "image/tiff"},
        {"TU0AKgAAAAg", "image/tiff"},
        {"JVBERi0xLjQ", "application/pdf"},
        {"OEJQUwABAAAA", "image/vnd.adobe.photoshop"},
        {"iVBO\nRw0K\r\nGgoAAAANSUhEUg", "image/png"},  // line breaks are skipped
        {"iVBO=Rw0KGgo", ""},                         // "=" ends decoding
        {"AAAAAAAA", ""},
    };
    for (const auto& c : cases) {
        const auto type = proxy::sniff_media_type(c.base64);
        EXPECT_EQ(type.value_or(""), c.type) << c.base64;
    }
    proxy::FrameGraphicInfo info;
    EXPECT_EQ(proxy::embedded_data_uri(info), "");
    info.embedded_contents = "iVBORw0KGgoAAAANSUhEUg";
    info.link_format = "JPEG";
    EXPECT_EQ(proxy::embedded_data_uri(info), "data:image/png;base64,iVBORw0KGgoAAAANSUhEUg");
    info.embedded_contents = "AAAA";
    EXPECT_EQ(proxy::embedded_data_uri(info), "data:image/jpeg;base64,AAAA");
    info.content_kind = "PDF";
    EXPECT_EQ(proxy::embedded_data_uri(info), "data:application/pdf;base64,AAAA");
    info = {};
    info.content_kind = "Image";
    info.embedded_contents = "AAAA";
    EXPECT_EQ(proxy::embedded_data_uri(info), "data:application/octet-stream;base64,AAAA");
}

TEST(PlacedGraphic, PageNumbersOutOfRangeCountAsAbsent) {
    const struct {
        const char* text;
        std::int32_t page;  // 0: absent
    } cases[] = {{"1", 1},    {"2.9", 2},  {"0", 0},          {"-3", 0},          {"1e20", 0},
                 {"inf", 0},  {"nan", 0},  {"1e999", 0},      {"2147483647", 2147483647},
                 {"2147483648", 0}, {"", 0}, {"two", 0}};
    for (const auto& c : cases) EXPECT_EQ(proxy::read_page_number(c.text).value_or(0), c.page) << c.text;
}

TEST(PlacedGraphic, MarkNestedSelfRewritesEveryOccurrenceAfterTheStart) {
    std::string text = "<g data-idml-self=\"a\">\n  <path data-idml-self=\"b\"/>\n<x data-idml-self=\"c\"/>";
    proxy::mark_nested_self(text, text.find("<path"));
    EXPECT_EQ(text, "<g data-idml-self=\"a\">\n  <path data-idml-nested-self=\"b\"/>\n<x data-idml-nested-self=\"c\"/>");
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "<p data-idml-self=\"x\"/>";
    proxy::mark_nested_self(many, 0);
    EXPECT_EQ(many.find("data-idml-self"), std::string::npos);
}

namespace {

std::string image(const std::string& self, const std::string& inner, const std::string& attrs = "") {
    return "<Image Self=\"" + self + "\" ItemTransform=\"1 0 0 1 5 5\"" + attrs + ">" + inner + "</Image>";
}

std::string bounds(double w, double h) {
    return "<GraphicBounds Left=\"0\" Top=\"0\" Right=\"" + num(w) + "\" Bottom=\"" + num(h) + "\"/>";
}

std::string tag_with(const std::string& text, const std::string& needle) {
    const std::size_t at = text.find(needle);
    if (at == std::string::npos) return {};
    const std::size_t open = text.rfind('<', at);
    return text.substr(open, text.find('>', at) - open + 1);
}

}  // namespace

TEST(PlacedGraphic, FramesWithPicturesAndPastedItems) {
    DocSpec spec;
    spec.layers = {layer("l1", "Art")};
    spec.graphic_inner = colours();
    const std::string frame = path_geometry(box(0, 0, 100, 80));
    spec.spreads.push_back(
        {"s1", "1 0 0 1 0 0",
         page("p1", 0, 0, 600, 800) +
             shape("Rectangle", "linked", " ContentType=\"GraphicType\" StrokeColor=\"Color/Black\" StrokeWeight=\"2\"",
                   frame + image("img1", "<Properties>" + bounds(50, 40) +
                                             "<ClippingPathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
                                             "<PathPointType Anchor=\"0 0\" LeftDirection=\"0 0\" RightDirection=\"0 0\"/>"
                                             "<PathPointType Anchor=\"10 0\" LeftDirection=\"10 0\" RightDirection=\"10 0\"/>"
                                             "<PathPointType Anchor=\"10 10\" LeftDirection=\"10 10\" RightDirection=\"10 10\"/>"
                                             "</PathPointArray></GeometryPathType></ClippingPathGeometry></Properties>"
                                             "<ClippingPathSettings ClippingType=\"PhotoshopPath\"/>"
                                             "<Link Self=\"lk1\" LinkResourceURI=\"file:/pics/a.tif\" LinkResourceFormat=\"TIFF\"/>")) +
             shape("Rectangle", "embedded", " ContentType=\"GraphicType\"",
                   frame + image("img2", "<Properties>" + bounds(20, 20) +
                                             "<Contents><![CDATA[iVBORw0KGgoAAAANSUhEUg]]></Contents></Properties>"
                                             "<Link Self=\"lk2\" LinkResourceURI=\"\" LinkResourceFormat=\"$ID/JPEG\"/>") +
                       image("img3", "<Properties>" + bounds(20, 20) + "</Properties>")) +
             shape("Rectangle", "pdf", " ContentType=\"GraphicType\"",
                   frame + "<PDF Self=\"pdf1\" ItemTransform=\"1 0 0 1 0 0\"><PDFAttribute PageNumber=\"1e20\" PDFCrop=\"CropContentVisibleLayers\"/>"
                           "<Properties>" + bounds(30, 30) + "</Properties><Link Self=\"lk3\" LinkResourceURI=\"file:/d.pdf\"/></PDF>") +
             shape("Rectangle", "page3", " ContentType=\"GraphicType\"",
                   frame + "<PDF Self=\"pdf2\" ItemTransform=\"1 0 0 1 0 0\"><PDFAttribute PageNumber=\"3\" PDFCrop=\"CropMedia\"/>"
                           "<Properties>" + bounds(30, 30) + "</Properties><Link Self=\"lk4\" LinkResourceURI=\"file:/d.pdf\"/></PDF>") +
             shape("Rectangle", "holder", " ContentType=\"Unassigned\" CornerOption=\"BevelCorner\" CornerRadius=\"5\"",
                   frame + shape("Oval", "inner", "", path_geometry(box(10, 10, 5, 5))) +
                       "<Group Self=\"ig\" ItemTransform=\"1 0 0 1 0 0\">" +
                       shape("TextFrame", "itf", "", path_geometry(box(0, 0, 30, 10))) + "</Group>") +
             shape("Rectangle", "emptyframe", " ContentType=\"GraphicType\"", frame),
         ""});
    Doc doc(spec);
    proxy::ProxyProjector projector(proxy::ProjectOptions{});
    const std::string text = projector.project(*doc.model);
    const svgscene::Document parsed = svgscene::parse_document(text);
    EXPECT_EQ(parsed.stray_end_tags + parsed.unclosed, 0u);
    const proxy::ProjectionStats& s = projector.stats();
    EXPECT_EQ(s.placed.at("Image"), 3);  // two in one frame: both counted, the first drawn
    EXPECT_EQ(s.placed.at("PDF"), 2);
    EXPECT_EQ(s.placed_images, 4);
    EXPECT_EQ(s.graphic_clip_paths, 1);
    EXPECT_EQ(s.frame_content_items, 7);  // every child of a frame, its pictures included
    EXPECT_EQ(s.skipped.at("Image"), 3);

    const std::string linked = tag_with(text, "data-idml-content-self=\"img1\"");
    for (const char* want : {"data-idml-link=\"file:/pics/a.tif\"", "data-idml-link-format=\"TIFF\"",
                             "clip-path=\"url(#idmlgfxpath_img1)\"", "data-idml-clipping-type=\"PhotoshopPath\"",
                             "data-ovra-nid=\"idmlaux:gfx:img1\"", "transform=\"matrix(1 0 0 1 5 5)\"",
                             "width=\"50\" height=\"40\" preserveAspectRatio=\"none\""})
        EXPECT_NE(linked.find(want), std::string::npos) << want << " in " << linked;
    // The frame's stroke is an overlay above its picture.
    EXPECT_LT(text.find("img1"), text.find("class=\"ovra-idml-frame-stroke\""));
    const std::string embedded = tag_with(text, "data-idml-content-self=\"img2\"");
    EXPECT_NE(embedded.find("data-idml-link=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUg\" data-idml-embedded=\"true\""),
              std::string::npos) << embedded;
    EXPECT_EQ(text.find("img3"), std::string::npos);
    const std::string pdf = tag_with(text, "data-idml-content-self=\"pdf1\"");
    EXPECT_EQ(pdf.find("data-idml-pdf-page"), std::string::npos) << pdf;  // 1e20 is no page
    EXPECT_NE(pdf.find("data-idml-pdf-box=\"0,0,30,30\""), std::string::npos) << pdf;
    const std::string page3 = tag_with(text, "data-idml-content-self=\"pdf2\"");
    EXPECT_NE(page3.find("data-idml-pdf-page=\"3\" data-idml-pdf-crop=\"CropMedia\""), std::string::npos) << page3;
    EXPECT_EQ(page3.find("data-idml-pdf-box"), std::string::npos);
    // Pasted items: clipped to the frame's bevelled outline, Selfs marked nested, the group nested.
    const std::string holder = tag_with(text, "class=\"ovra-idml-frame-content\" data-idml-frame-self=\"holder\"");
    EXPECT_NE(holder.find("clip-path=\"url(#idmlgfxclip_holder)\""), std::string::npos);
    EXPECT_NE(text.find("<path d=\"M 0 5 L 0 75 L 5 80"), std::string::npos);  // the clip is the corner path
    for (const char* nested : {"inner", "ig", "itf"}) {
        EXPECT_NE(text.find("data-idml-nested-self=\"" + std::string(nested) + "\""), std::string::npos) << nested;
        EXPECT_EQ(text.find("data-idml-self=\"" + std::string(nested) + "\""), std::string::npos) << nested;
    }
    EXPECT_NE(tag_with(text, "data-idml-self=\"emptyframe\"").find("data-idml-graphic-frame=\"empty\""), std::string::npos);
    EXPECT_NE(tag_with(text, "data-idml-self=\"linked\"").find("data-idml-graphic-frame=\"filled\""), std::string::npos);
}
