// Text-wrap preferences, the image sources and their caches, and contour resolution over a
// small document: every contour type with its bands, source and note, offsets and strokes, and
// the fake image sources tests install in place of the decoder.
#include <gtest/gtest.h>

#include <string>

#include "idml/model/text_wrap.h"
#include "idml/model/wrap_contour.h"
#include "idml/model/wrap_sources.h"
#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

std::string wrap(const std::string& attrs, const std::string& inner = "") {
    return "<TextWrapPreference " + attrs + ">" + inner + "</TextWrapPreference>";
}
std::string offsets(const std::string& top, const std::string& left = "0") {
    return "<Properties><TextWrapOffset Top=\"" + top + "\" Left=\"" + left +
           "\" Bottom=\"0\" Right=\"0\"/></Properties>";
}
std::string contour(const std::string& type, const std::string& extra = "") {
    return "<ContourOption ContourType=\"" + type + "\" IncludeInsideEdges=\"false\" " + extra + "/>";
}
// A placed image filling a 100 × 100 frame.
// `properties` goes into the image's Properties, `extra_inner` after them.
std::string image(const std::string& self, const std::string& extra_inner = "",
                  const std::string& clip = "None", const std::string& properties = "") {
    return "<Image Self=\"" + self + "\" ItemTransform=\"1 0 0 1 0 0\"><Properties>"
           "<GraphicBounds Left=\"0\" Top=\"0\" Right=\"100\" Bottom=\"100\"/>" + properties +
           "</Properties>" + extra_inner + "<ClippingPathSettings ClippingType=\"" + clip +
           "\"/><Link Self=\"" + self + "_link\" LinkResourceURI=\"file:/pics/" + self +
           ".psd\"/></Image>";
}
// A diamond-shaped polygon 100 wide and 100 high at (0, 0).
std::string diamond(const std::string& self, const std::string& inner) {
    auto pt = [](int x, int y) {
        const std::string xy = std::to_string(x) + " " + std::to_string(y);
        return "<PathPointType Anchor=\"" + xy + "\" LeftDirection=\"" + xy + "\" RightDirection=\"" +
               xy + "\"/>";
    };
    return "<Polygon Self=\"" + self + "\" ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry>"
           "<GeometryPathType PathOpen=\"false\"><PathPointArray>" + pt(50, 0) + pt(100, 50) +
           pt(50, 100) + pt(0, 50) + "</PathPointArray></GeometryPathType></PathGeometry>"
           "</Properties>" + inner + "</Polygon>";
}

std::map<std::string, std::string> parts() {
    const std::string stroke = " StrokeWeight=\"2\" StrokeColor=\"Color/Black\"";
    const std::string body =
        fx::page("p1", 0) +
        fx::item("Rectangle", "box", 0, 0, 100, 50, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"BoundingBoxTextWrap\" Inverse=\"True\"",
                      "<Properties><TextWrapOffset Top=\" 6 \" Left=\"6\" Bottom=\"6\" "
                      "Right=\"6\"/></Properties>")) +
        fx::item("Rectangle", "boxpt", 0, 0, 100, 50, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"BoundingBoxTextWrap\"", offsets("12pt"))) +
        fx::item("Rectangle", "inv", 0, 0, 100, 50, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"BoundingBoxTextWrap\" Inverse=\"true\"",
                      "<Properties><TextWrapOffset Top=\"6\" Left=\"6\" Bottom=\"6\" Right=\"6\"/>"
                      "</Properties>"),
                 stroke) +
        diamond("dia", wrap("TextWrapMode=\"Contour\"", contour("GraphicFrame"))) +
        diamond("bbox", wrap("TextWrapMode=\"Contour\"", contour("BoundingBox"))) +
        "<Rectangle Self=\"nopath\">" + wrap("TextWrapMode=\"Contour\"") + "</Rectangle>" +
        fx::item("Rectangle", "alpha", 0, 0, 100, 100, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"Contour\"",
                      contour("AlphaChannel", "ContourThreshold=\"abc\" ContourPathName=\"$ID/\"")) +
                     image("alphaimg")) +
        fx::item("Rectangle", "same", 0, 0, 100, 100, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"Contour\"", contour("SameAsClipping", "ContourPathName=\"$ID/\"")) +
                     image("sameimg")) +
        fx::item("Rectangle", "clipped", 0, 0, 100, 100, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"Contour\"", offsets("4", "10") + contour("SameAsClipping")) +
                     image("clipimg", "", "Photoshop",
                           "<ClippingPathGeometry><GeometryPathType PathOpen=\"false\">"
                           "<PathPointArray><PathPointType Anchor=\"10 10\" LeftDirection=\"10 10\" "
                           "RightDirection=\"10 10\"/><PathPointType Anchor=\"60 10\" "
                           "LeftDirection=\"60 10\" RightDirection=\"60 10\"/><PathPointType "
                           "Anchor=\"60 60\" LeftDirection=\"60 60\" RightDirection=\"60 60\"/>"
                           "</PathPointArray></GeometryPathType></ClippingPathGeometry>"),
                 stroke) +
        fx::item("Rectangle", "psd", 0, 0, 100, 100, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"Contour\"", contour("PhotoshopPath", "ContourPathName=\"HALF\"")) +
                     image("psdimg")) +
        // No wrap of its own; the image's wrap is active.
        fx::item("Rectangle", "frame", 0, 0, 100, 100, "1 0 0 1 0 0",
                 wrap("TextWrapMode=\"None\"") +
                     image("wrapimg", wrap("TextWrapMode=\"Contour\"", contour("GraphicFrame")))) +
        fx::item("Rectangle", "styled", 0, 0, 10, 10, "1 0 0 1 0 0", "",
                 " AppliedObjectStyle=\"ObjectStyle/Wrap\"") +
        fx::item("Rectangle", "outside", 0, 0, 10, 10, "1 0 0 1 0 0", "",
                 " StrokeWeight=\"4\" StrokeColor=\"Color/Black\" StrokeAlignment=\"OutsideAlignment\"") +
        fx::item("Rectangle", "inside", 0, 0, 10, 10, "1 0 0 1 0 0", "",
                 " StrokeWeight=\"4\" StrokeColor=\"Color/Black\" StrokeAlignment=\"InsideAlignment\"") +
        fx::item("Rectangle", "nostroke", 0, 0, 10, 10, "1 0 0 1 0 0", "",
                 " StrokeWeight=\"4\" StrokeColor=\"Swatch/None\"") +
        fx::item("Rectangle", "centred", 0, 0, 10, 10, "1 0 0 1 0 0", "",
                 " StrokeWeight=\"4\" StrokeColor=\"Color/Black\"") + "\n";
    return fx::with(fx::with("Spreads/Spread_sb.xml", fx::spread_part("sb", body)),
                    "Resources/Styles.xml",
                    fx::styles("<ObjectStyle Self=\"ObjectStyle/Wrap\" Name=\"Wrap\" "
                               "EnableTextWrapAndOthers=\"true\"><TextWrapPreference "
                               "TextWrapMode=\"JumpObjectTextWrap\"/></ObjectStyle>\n"));
}

idml::WrapContour resolve(fx::Doc& doc, const std::string& self, idml::Rect rect = {0, 0, 100, 100}) {
    const idml::PageItemModel item = doc.item(self);
    return idml::resolve_wrap_contour(item, item.text_wrap_pref(), rect, idml::WrapContourRequest{});
}

struct NoSources : ::testing::Test {
    void SetUp() override {
        idml::set_alpha_mask_source(nullptr);
        idml::set_image_path_source(nullptr);
    }
    void TearDown() override { SetUp(); }
};

using TextWrapPrefs = NoSources;
using WrapContours = NoSources;
using WrapSources = NoSources;

}  // namespace

TEST_F(TextWrapPrefs, ReadingTheRecord) {
    fx::Doc doc(parts());
    const idml::TextWrapPref box = doc.item("box").text_wrap_pref();
    EXPECT_TRUE(box.present);
    EXPECT_TRUE(box.active());
    EXPECT_FALSE(box.inverse);  // only "true" counts
    EXPECT_DOUBLE_EQ(box.offset_top, 6);  // blanks around a number are fine
    EXPECT_EQ(doc.item("boxpt").text_wrap_pref().offset_top, 0);  // "12pt" is not a number
    EXPECT_TRUE(doc.item("inv").text_wrap_pref().inverse);
    const idml::TextWrapPref alpha = doc.item("alpha").text_wrap_pref();
    EXPECT_TRUE(alpha.has_contour_option);
    EXPECT_EQ(alpha.contour_type, "AlphaChannel");
    EXPECT_EQ(alpha.contour_path_name, "$ID/");
    EXPECT_EQ(idml::contour_option_number(doc.item("alpha"), "ContourThreshold", 25), 25);
    EXPECT_EQ(doc.item("styled").text_wrap_pref().mode, "JumpObjectTextWrap");
    EXPECT_FALSE(doc.item("outside").text_wrap_pref().present);
    EXPECT_FALSE(idml::PageItemModel().text_wrap_pref().present);
    // The frame's own wrap is off; its image's is active and answers.
    const idml::EffectiveElement frame = idml::effective_text_wrap(doc.item("frame"));
    ASSERT_NE(idml::node_or_null(frame), nullptr);
    EXPECT_EQ(idml::node_or_null(frame)->attr("TextWrapMode"), "Contour");
    const idml::EffectiveElement own = idml::effective_text_wrap(doc.item("alpha"));
    EXPECT_EQ(idml::node_or_null(own)->attr("TextWrapMode"), "Contour");
}

TEST_F(TextWrapPrefs, StrokeExtents) {
    fx::Doc doc(parts());
    const struct {
        const char* self;
        double outside, inside;
    } cases[] = {{"outside", 4, 0}, {"inside", 0, 4}, {"nostroke", 0, 0}, {"centred", 2, 2}, {"box", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.self);
        const auto [outside, inside] = idml::stroke_extents(doc.item(c.self));
        EXPECT_DOUBLE_EQ(outside, c.outside);
        EXPECT_DOUBLE_EQ(inside, c.inside);
    }
}

TEST_F(WrapContours, BoundingBoxes) {
    fx::Doc doc(parts());
    const idml::WrapContour box = resolve(doc, "box", {0, 0, 100, 50});
    ASSERT_EQ(box.bands.size(), 1u);
    EXPECT_DOUBLE_EQ(box.bands[0].top, -6);
    EXPECT_DOUBLE_EQ(box.bands[0].bottom, 56);
    EXPECT_DOUBLE_EQ(box.bands[0].spans[0].left, -6);
    EXPECT_DOUBLE_EQ(box.bands[0].spans[0].right, 106);
    EXPECT_EQ(box.source, idml::BoundingBox);
    EXPECT_FALSE(box.shaped);
    EXPECT_TRUE(box.note.empty());
    const idml::WrapContour inv = resolve(doc, "inv", {0, 0, 100, 50});
    ASSERT_EQ(inv.bands.size(), 1u);
    EXPECT_DOUBLE_EQ(inv.bands[0].top, 7);
    EXPECT_DOUBLE_EQ(inv.bands[0].bottom, 43);
    EXPECT_DOUBLE_EQ(inv.bands[0].spans[0].left, 7);
    EXPECT_DOUBLE_EQ(inv.bands[0].spans[0].right, 93);
    EXPECT_DOUBLE_EQ(inv.bounds.width, 86);
}

TEST_F(WrapContours, FrameAndFallbacks) {
    fx::Doc doc(parts());
    const idml::WrapContour dia = resolve(doc, "dia");
    EXPECT_EQ(dia.source, idml::GraphicFrame);
    EXPECT_TRUE(dia.shaped);
    EXPECT_TRUE(dia.note.empty());
    EXPECT_NEAR(dia.bounds.width, 100, 1e-9);
    const idml::WrapContour bbox = resolve(doc, "bbox");
    EXPECT_EQ(bbox.source, idml::GraphicFrame);
    EXPECT_EQ(bbox.note, "ContourType=BoundingBox: not a source this build resolves; the graphic "
                         "frame answered instead");
    const idml::WrapContour none = resolve(doc, "nopath", {10, 20, 30, 40});
    EXPECT_EQ(none.source, idml::BoundingBox);
    EXPECT_EQ(none.note, "Contour: this item has no <PathGeometry>, so its bounding box answered instead");
    ASSERT_EQ(none.bands.size(), 1u);
    EXPECT_DOUBLE_EQ(none.bounds.x, 10);
    EXPECT_DOUBLE_EQ(none.bounds.height, 40);
    const idml::WrapContour alpha = resolve(doc, "alpha");
    EXPECT_EQ(alpha.source, idml::GraphicFrame);
    EXPECT_EQ(alpha.note, "ContourType=AlphaChannel: no image decoder is installed in this "
                          "process, so the graphic frame answered instead");
    const idml::WrapContour same = resolve(doc, "same");
    EXPECT_EQ(same.note,
              "ContourType=SameAsClipping: the placed graphic is not clipped "
              "(ClippingType=\"None\"), and its own transparency could not stand in for it (no "
              "image decoder is installed in this process); the graphic frame answered instead");
    const idml::WrapContour psd = resolve(doc, "psd");
    EXPECT_EQ(psd.note, "ContourType=PhotoshopPath: no image path reader is installed in this "
                        "process; the graphic frame answered instead");
}

TEST_F(WrapContours, ClippingPathTakesTheTopOffsetOnly) {
    fx::Doc doc(parts());
    // The triangle (10,10) (60,10) (60,60), grown by Top=4 only; Left=10 and the stroke do not
    // count for a clipping path.
    const idml::WrapContour c = resolve(doc, "clipped");
    EXPECT_EQ(c.source, idml::ClippingPath);
    EXPECT_TRUE(c.note.empty());
    EXPECT_NEAR(c.bounds.x, 6, 1e-6);
    EXPECT_NEAR(c.bounds.y, 6, 1e-6);
    EXPECT_NEAR(c.bounds.x + c.bounds.width, 64, 1e-6);
    EXPECT_NEAR(c.bounds.y + c.bounds.height, 64, 1e-6);
}

TEST_F(WrapContours, FakeImageSources) {
    fx::Doc doc(parts());
    int decodes = 0;
    idml::set_alpha_mask_source([&](const idml::AlphaMaskRequest& request, idml::AlphaMaskPixels& out) {
        ++decodes;
        EXPECT_EQ(request.link_uri, "file:/pics/alphaimg.psd");
        EXPECT_EQ(request.threshold, 25);
        EXPECT_EQ(request.max_dimension, 256);
        // Opaque in the left half only.
        out.width = 4, out.height = 4;
        out.alpha = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0};
        return true;
    });
    const idml::WrapContour alpha = resolve(doc, "alpha");
    EXPECT_EQ(alpha.source, idml::ImageMask);
    EXPECT_TRUE(alpha.note.empty());
    EXPECT_NEAR(alpha.bounds.x, 0, 1e-9);
    EXPECT_NEAR(alpha.bounds.width, 50, 1e-9);
    EXPECT_NEAR(alpha.bounds.height, 100, 1e-9);
    (void)resolve(doc, "alpha");
    EXPECT_EQ(decodes, 1);  // cached

    idml::PsdPathSet set;
    set.paths.push_back({"Half", 2000, {{true, {}}}});
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {0.5, 0.0}, {0.5, 1.0}, {0.0, 1.0}}) {
        idml::PsdKnot k;
        k.before_x = k.anchor_x = k.after_x = x;
        k.before_y = k.anchor_y = k.after_y = y;
        set.paths[0].subpaths[0].knots.push_back(k);
    }
    idml::set_image_path_source([&](const idml::ImagePathRequest&, idml::PsdPathSet& out) {
        out = set;
        return true;
    });
    const idml::WrapContour psd = resolve(doc, "psd");  // "HALF" matches "Half" ignoring case
    EXPECT_EQ(psd.source, idml::PhotoshopPath);
    EXPECT_TRUE(psd.note.empty()) << psd.note;
    EXPECT_NEAR(psd.bounds.width, 50, 1e-9);
}

TEST_F(WrapSources, CachesAndKeys) {
    int calls = 0;
    idml::set_alpha_mask_source([&](const idml::AlphaMaskRequest& r, idml::AlphaMaskPixels& out) {
        ++calls;
        if (r.contour_type == "bad") {
            out.width = 0;  // a claimed success without pixels
            return true;
        }
        out.width = out.height = 1;
        out.alpha = {255};
        return true;
    });
    idml::AlphaMaskRequest embedded;
    embedded.contents = "AAAA";
    EXPECT_NE(idml::alpha_mask_key(embedded, "a"), idml::alpha_mask_key(embedded, "b"));
    idml::AlphaMaskRequest linked;
    linked.link_uri = "file:/x.png";
    EXPECT_EQ(idml::alpha_mask_key(linked, "a"), idml::alpha_mask_key(linked, "b"));
    idml::AlphaMaskRequest other = linked;
    other.threshold = 30;
    EXPECT_NE(idml::alpha_mask_key(other, "a"), idml::alpha_mask_key(linked, "a"));
    EXPECT_EQ(idml::alpha_mask_key(linked, "a"), "file:/x.png\n\n\n25.000000|2.000000|256");

    idml::AlphaMaskRequest bad = linked;
    bad.contour_type = "bad";
    EXPECT_EQ(idml::fetch_alpha_mask(bad, "a"), nullptr);
    EXPECT_EQ(idml::fetch_alpha_mask(bad, "a"), nullptr);
    EXPECT_EQ(calls, 1);  // the failure is remembered
    // Seventeen distinct requests: the first added is evicted, even though it was just used.
    for (int i = 0; i < 16; ++i) {
        idml::AlphaMaskRequest r = linked;
        r.link_uri = "file:/" + std::to_string(i);
        ASSERT_NE(idml::fetch_alpha_mask(r, "a"), nullptr);
    }
    EXPECT_EQ(idml::alpha_mask_cache().order.size(), 16u);
    (void)idml::fetch_alpha_mask(bad, "a");
    EXPECT_EQ(calls, 18);
    // Reinstalling empties the cache.
    idml::set_alpha_mask_source([&](const idml::AlphaMaskRequest&, idml::AlphaMaskPixels&) { return false; });
    EXPECT_TRUE(idml::alpha_mask_cache().entries.empty());

    int path_calls = 0;
    idml::set_image_path_source([&](const idml::ImagePathRequest&, idml::PsdPathSet&) {
        return ++path_calls > 1;
    });
    const idml::ImagePathRequest path{"file:/p.tif", "", ""};
    EXPECT_EQ(idml::fetch_psd_paths(path, "s"), nullptr);
    EXPECT_NE(idml::fetch_psd_paths(path, "s"), nullptr);  // a failed read is tried again
    EXPECT_NE(idml::fetch_psd_paths(path, "s"), nullptr);
    EXPECT_EQ(path_calls, 2);
}
