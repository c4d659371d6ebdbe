// The eyedropper's projection side: scene lookups and samples as tables on small built scenes,
// the pixel probe's reasons through both transforms, the pixel's CMYK separation, the paint
// channels of the colour panel, and the real documents with a placed picture and CMYK swatches.
#include <gtest/gtest.h>

#include <cmath>

#include "idml/package/package_transaction.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_profiles.h"
#include "idml/resources/swatch_list.h"
#include "projection/eyedropper/eyedropper.h"
#include "projection/eyedropper/paint_channels.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/xml_reader.h"
#include "tests/projection/projection_test_doc.h"
#include "tests/projection/real_documents.h"
#include "tests/projection/spreads/projector_docs.h"
#include "text/composer/para_override_text.h"

namespace fx = qv::test::projfx;
namespace proxy = idml::proxy;

namespace {

const svgscene::Node* by_attr(const svgscene::Node& root, const std::string& name, const std::string& value) {
    const svgscene::Node* found = nullptr;
    root.for_each_element([&](const svgscene::Node& n) {
        if (!found && n.attr(name) == value) found = &n;
    });
    return found;
}

// Puts the process-wide CMYK switch back however a test ends.
struct ManagedScope {
    int saved = idml::cmyk_unmanaged();
    explicit ManagedScope(bool managed) { idml::set_cmyk_unmanaged(managed); }
    ~ManagedScope() { idml::set_cmyk_unmanaged(saved == 0); }
};

}  // namespace

TEST(SceneLookups, HalvesFramesTransformsAndClips) {
    const svgscene::Document doc = svgscene::parse_document(
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><clipPath id=\"c\"><rect x=\"0\" y=\"0\" width=\"10\" "
        "height=\"10\"/></clipPath></defs>"
        "<g transform=\"translate(5 0)\"><path data-idml-self=\"tf\" data-idml-kind=\"TextFrame\" id=\"frame\"/>"
        "<text data-idml-self=\"tf\" data-idml-story=\"u\" id=\"story\" transform=\"scale(2)\">x</text>"
        "<text data-idml-self=\"cell\" data-idml-story=\"u\" data-idml-cell=\"c1\" id=\"celltext\"/>"
        "<g data-idml-frame-self=\"tf\" clip-path=\"url(#c)\" id=\"group\"/>"
        "<g clip-path=\"none\" id=\"noclip\"/><g clip-path=\"url(#gone)\" id=\"badclip\"/></g></svg>");
    const svgscene::Node& root = doc.root;
    const svgscene::Node* frame = by_attr(root, "id", "frame");
    const svgscene::Node* story = by_attr(root, "id", "story");
    const svgscene::Node* cell = by_attr(root, "id", "celltext");
    EXPECT_EQ(proxy::frame_half_of(root, *story), frame);
    EXPECT_EQ(proxy::text_half_of(root, *frame), story);
    EXPECT_EQ(proxy::frame_half_of(root, *frame), frame);
    EXPECT_TRUE(proxy::is_story_text_node(*story));
    EXPECT_FALSE(proxy::is_story_text_node(*cell));
    EXPECT_EQ(proxy::text_half_of(root, *cell), nullptr);  // a cell's text is never a story half
    EXPECT_EQ(proxy::proxy_detail::find_half(root, "", true), nullptr);
    EXPECT_EQ(proxy::find_frame_node(root, "tf"), by_attr(root, "id", "group"));
    EXPECT_EQ(proxy::find_frame_node(root, ""), nullptr);

    svgscene::Mat3 m;
    ASSERT_TRUE(proxy::accumulated_transform_to(root, *story, svgscene::Mat3{}, m));
    EXPECT_EQ(m.map({1, 1}).x, 7);  // scaled, then moved
    EXPECT_FALSE(proxy::accumulated_transform_to(*frame, *story, svgscene::Mat3{}, m));
    svgscene::Mat3 inverse;
    EXPECT_FALSE(proxy::invert_matrix({0, 0, 0, 0, 1, 1}, inverse));
    ASSERT_TRUE(proxy::invert_matrix({2, 0, 0, 4, 6, 8}, inverse));
    EXPECT_EQ(inverse.map({8, 12}).x, 1);
    EXPECT_EQ(inverse.map({8, 12}).y, 1);

    const struct {
        const char* id;
        svgscene::Point point;
        bool inside;
        bool readable;
    } clips[] = {
        {"group", {5, 5}, true, true},   {"group", {15, 5}, false, true}, {"noclip", {500, 5}, true, true},
        {"badclip", {5, 5}, false, false},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.id);
        bool readable = true;
        EXPECT_EQ(proxy::point_in_clip_path(root, *by_attr(root, "id", c.id), c.point, readable), c.inside);
        EXPECT_EQ(readable, c.readable);
    }
    EXPECT_TRUE(proxy::is_url_reference("url(#a)"));
    EXPECT_FALSE(proxy::is_url_reference("url"));
    EXPECT_STREQ(proxy::eyedropper_undo_name(), "Eyedropper");
}

TEST(SceneLookups, SamplesSummaryAndParagraphOverride) {
    const svgscene::Document doc = svgscene::parse_document(
        "<svg><rect data-idml-fill=\"Color/Red\" stroke=\"#000\" data-idml-stroke=\"\"/>"
        "<text data-ovra-text=\"a&#10;b&#10;c\"/></svg>");
    const svgscene::Node* rect = by_attr(doc.root, "data-idml-fill", "Color/Red");
    std::vector<proxy::AttrSample> samples;
    for (const char* name : {"fill", "data-idml-fill", "stroke", "data-idml-stroke"}) proxy::sample_attribute(*rect, name, samples);
    proxy::sample_attribute(*rect, "font-weight", samples, "normal");
    EXPECT_TRUE(samples[0].missing);
    EXPECT_FALSE(samples[4].missing);
    EXPECT_EQ(samples[4].value, "normal");
    const proxy::PaintSummary s = proxy::paint_summary(samples);
    EXPECT_TRUE(s.has_fill);
    EXPECT_EQ(s.fill, "none");
    EXPECT_EQ(s.fill_swatch, "Color/Red");
    EXPECT_TRUE(s.has_stroke);
    EXPECT_EQ(s.stroke, "#000");
    EXPECT_EQ(s.stroke_swatch, "");

    svgscene::AreaParaOverride first;
    first.align = "center";
    svgscene::AreaParaOverride second;
    second.space_before = 4;
    const std::string text = svgscene::encode_para_overrides({first, second});
    const svgscene::Node* target = by_attr(doc.root, "data-ovra-text", "a\nb\nc");
    ASSERT_NE(target, nullptr);
    const std::string spread = proxy::spread_paragraph_override(text, *target);
    const std::vector<svgscene::AreaParaOverride> back = svgscene::decode_para_overrides(spread);
    ASSERT_EQ(back.size(), 3u);
    for (const auto& o : back) EXPECT_EQ(o, first);
    EXPECT_EQ(proxy::spread_paragraph_override("", *target), "");
    EXPECT_EQ(proxy::spread_paragraph_override("not base64 json", *target), "");
    EXPECT_EQ(proxy::spread_paragraph_override(text, *rect), "");  // no text, no paragraphs
}

namespace {

// A frame group moved by (100, 50), clipped to 0..100 in its space, holding a picture turned a
// quarter: the picture's box 100 x 50 covers x 50..100, y 0..100 of the group.
std::string probe_scene(const std::string& group_extra, const std::string& image_extra,
                        const std::string& clip = "url(#fc)", const std::string& transform = "matrix(0 1 -1 0 100 0)") {
    return "<svg><defs><clipPath id=\"fc\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"100\"/></clipPath></defs>"
           "<path data-idml-self=\"fr\" data-idml-kind=\"Rectangle\" id=\"frame\"/><path id=\"plain\"/>"
           "<path data-idml-self=\"other\" id=\"other\"/>"
           "<g transform=\"translate(100 50)\" data-idml-frame-self=\"fr\" clip-path=\"" + clip + "\"" + group_extra +
           "><image id=\"pic\" data-idml-content-self=\"img\" transform=\"" + transform +
           "\" x=\"0\" y=\"0\" width=\"100\" height=\"50\" preserveAspectRatio=\"none\"" + image_extra +
           "/></g><g data-idml-frame-self=\"other\"/></svg>";
}

}  // namespace

TEST(PlacedPixelProbe, ReasonsAndPositions) {
    const std::string link = " data-idml-link=\"file:/a.png\"";
    const struct {
        const char* name;
        std::string scene;
        const char* node;
        svgscene::Point point;
        const char* reason;
        double u, v;
    } cases[] = {
        {"through both transforms", probe_scene("", link), "frame", {175, 75}, "", 0.25, 0.5},
        {"the picture itself", probe_scene("", link), "pic", {175, 75}, "", 0.25, 0.5},
        {"outside the frame's clip", probe_scene("", link), "frame", {250, 75}, "the point is outside the frame that holds the picture", 0, 0},
        {"in the frame, outside the picture", probe_scene("", link), "frame", {125, 75}, "the point is outside the picture's own box", 0, 0},
        {"hidden group", probe_scene(" display=\"none\"", link), "frame", {175, 75}, "the picture is hidden", 0, 0},
        {"unreadable clip", probe_scene("", link, "url(#gone)"), "frame", {175, 75}, "the frame's clip is not one this lane can read", 0, 0},
        {"singular picture", probe_scene("", link, "none", "matrix(0 0 0 0 0 0)"), "frame", {175, 75}, "the picture's transform cannot be inverted", 0, 0},
        {"no link", probe_scene("", ""), "frame", {175, 75}, "this picture has no link to read pixels from", 0, 0},
        {"no page item", probe_scene("", link), "plain", {175, 75}, "the eyedropper needs a page item under the pointer", 0, 0},
        {"frame without picture", probe_scene("", link), "other", {175, 75}, "this page item holds no placed picture", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const svgscene::Document doc = svgscene::parse_document(c.scene);
        const proxy::PlacedPixelProbe p = proxy::placed_pixel_probe(doc.root, *by_attr(doc.root, "id", c.node), c.point);
        EXPECT_EQ(p.reason, c.reason);
        EXPECT_EQ(p.ok, std::string(c.reason).empty());
        if (!p.ok) continue;
        EXPECT_NEAR(p.u, c.u, 1e-9);
        EXPECT_NEAR(p.v, c.v, 1e-9);
        EXPECT_EQ(p.link, "file:/a.png");
        EXPECT_EQ(p.content_self, "img");
        EXPECT_EQ(p.image_node_id, by_attr(doc.root, "id", "pic")->nid);
    }
    // A text node is not an element.
    const svgscene::Document doc = svgscene::parse_document(probe_scene("", link));
    svgscene::Node text;
    text.kind = svgscene::NodeKind::text;
    EXPECT_EQ(proxy::placed_pixel_probe(doc.root, text, {0, 0}).reason,
              "the eyedropper sampled something that is not an element");
    // A master item's group carries only the master frame Self.
    const svgscene::Document master = svgscene::parse_document(
        "<svg><path data-idml-self=\"m\" id=\"m\"/><g data-idml-master-frame-self=\"m\"><image "
        "data-idml-content-self=\"i\"/></g></svg>");
    EXPECT_EQ(proxy::placed_pixel_probe(master.root, *by_attr(master.root, "id", "m"), {0, 0}).reason,
              "this page item holds no placed picture");
}

TEST(PlacedPixelProbe, LetterboxedPictureAndPdfFragments) {
    const std::string fitted =
        "<svg><path data-idml-self=\"fr\" id=\"frame\"/><g data-idml-frame-self=\"fr\"><image data-idml-content-self=\"i\" "
        "x=\"0\" y=\"0\" width=\"10\" height=\"10\" preserveAspectRatio=\"xMidYMid\" data-idml-link=\"a.pdf\"/></g></svg>";
    const svgscene::Document fit = svgscene::parse_document(fitted);
    EXPECT_EQ(proxy::placed_pixel_probe(fit.root, *by_attr(fit.root, "id", "frame"), {5, 5}).reason,
              "this picture is fitted with preserveAspectRatio=\"xMidYMid\" — only the projector's own `none` names a "
              "pixel without guessing where the bitmap was letterboxed");
    const struct {
        const char* attrs;
        const char* link;
    } cases[] = {
        {" data-idml-pdf-page=\"2\" data-idml-pdf-crop=\"CropArt\"", "a.pdf#page=2&crop=CropArt"},
        {" data-idml-pdf-crop=\"CropArt\"", "a.pdf#page=1&crop=CropArt"},
        {" data-idml-pdf-page=\"3\" data-idml-pdf-crop=\"CropMedia\" data-idml-pdf-box=\"0 0 5 5\"", "a.pdf#page=3&crop=CropMedia&box=0 0 5 5"},
        {" data-idml-pdf-page=\"3\"", "a.pdf#page=3"},
        {"", "a.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        const svgscene::Document doc = svgscene::parse_document(
            std::string("<svg><path data-idml-self=\"fr\" id=\"frame\"/><g data-idml-frame-self=\"fr\"><image "
                        "data-idml-content-self=\"i\" x=\"0\" y=\"0\" width=\"10\" height=\"10\" preserveAspectRatio=\"none\" "
                        "data-idml-link=\"a.pdf\"") + c.attrs + "/></g></svg>");
        const proxy::PlacedPixelProbe p = proxy::placed_pixel_probe(doc.root, *by_attr(doc.root, "id", "frame"), {5, 5});
        EXPECT_TRUE(p.ok) << p.reason;
        EXPECT_EQ(p.link, c.link);
    }
}

TEST(EyedropperSample, PixelAndAttributeSamples) {
    proxy::EyedropperOptions options;
    EXPECT_EQ(proxy::eyedropper_pixel_sample("#abcde", options).reason, "a pixel sample is a #rrggbb colour");
    const proxy::EyedropperSample pixel = proxy::eyedropper_pixel_sample("#102030", options);
    ASSERT_TRUE(pixel.ok);
    ASSERT_EQ(pixel.object_attributes.size(), 2u);
    EXPECT_EQ(pixel.object_attributes[0].value, "#102030");
    EXPECT_TRUE(pixel.object_attributes[1].missing);
    proxy::EyedropperOptions no_fill;
    no_fill.fill = false;
    EXPECT_EQ(proxy::eyedropper_pixel_sample("#102030", no_fill).reason,
              "the eyedropper read a pixel but Fill Settings is off in Eyedropper Options, so the colour has nowhere "
              "to travel");

    svgscene::AreaParaOverride para;
    para.align = "right";
    const std::string para_text = svgscene::encode_para_overrides({para, para});
    const svgscene::Document doc = svgscene::parse_document(
        "<svg><path id=\"item\" data-idml-self=\"r\" fill=\"#ff0000\" stroke=\"#000000\" opacity=\"0.5\"/>"
        "<path id=\"grad\" data-idml-self=\"g\" fill=\"url(#gr)\" stroke=\"url(#gr)\"/>"
        "<path id=\"loose\" fill=\"red\"/>"
        "<text id=\"story\" data-idml-self=\"r\" data-idml-story=\"u\" font-size=\"12\" data-ovra-para=\"" + para_text +
        "\"/></svg>");
    const svgscene::Node& item = *by_attr(doc.root, "id", "item");
    const svgscene::Node& story = *by_attr(doc.root, "id", "story");
    const proxy::EyedropperSample all = proxy::eyedropper_attribute_sample(item, &story, options);
    ASSERT_TRUE(all.ok);
    ASSERT_EQ(all.object_attributes.size(), 12u);
    EXPECT_EQ(all.object_attributes[1].name, "fill");
    EXPECT_EQ(all.object_attributes[6].name, "stroke-width");
    EXPECT_TRUE(all.object_attributes[6].missing);
    ASSERT_EQ(all.text_attributes.size(), 16u);
    EXPECT_EQ(all.text_attributes[1].value, "12");
    EXPECT_EQ(all.text_attributes[2].value, "normal");  // font-weight absent
    EXPECT_TRUE(all.text_attributes[4].missing);
    EXPECT_EQ(svgscene::decode_para_overrides(all.paragraph_text).size(), 1u);

    const svgscene::Node& grad = *by_attr(doc.root, "id", "grad");
    EXPECT_NE(proxy::eyedropper_attribute_sample(grad, nullptr, options).reason.find("gradient fill"), std::string::npos);
    proxy::EyedropperOptions stroke_only = no_fill;
    EXPECT_NE(proxy::eyedropper_attribute_sample(grad, nullptr, stroke_only).reason.find("Turn Stroke Settings off"),
              std::string::npos);
    stroke_only.stroke = false;
    const proxy::EyedropperSample rest = proxy::eyedropper_attribute_sample(grad, nullptr, stroke_only);
    EXPECT_TRUE(rest.ok);
    EXPECT_EQ(rest.object_attributes.size(), 4u);  // transparency only
    EXPECT_EQ(proxy::eyedropper_attribute_sample(story, nullptr, options).reason,
              "the eyedropper needs a page item under the pointer");
    EXPECT_EQ(proxy::eyedropper_attribute_sample(*by_attr(doc.root, "id", "loose"), nullptr, options).reason,
              "the eyedropper needs a page item under the pointer");
}

namespace {

fx::DocSpec colour_doc(const std::string& intent) {
    fx::DocSpec spec = fx::stacked_doc(1);
    spec.preferences_inner = "<DocumentPreference FacingPages=\"false\"" +
                             (intent.empty() ? std::string() : " Intent=\"" + intent + "\"") + "/>";
    spec.graphic_inner =
        "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" Name=\"Black\"/>"
        "<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\" Name=\"Red\"/>"
        "<Color Self=\"Color/u1\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"10 20 30 40\" Name=\"$ID/\"/>"
        "<Swatch Self=\"Swatch/None\" Name=\"None\"/>"
        "<Gradient Self=\"Gradient/G\" Name=\"G\" Type=\"Linear\"/>";
    return spec;
}

void set_cmyk_profile(fx::Doc& doc, const std::string& profile) {
    const idml::PartNodeRef d = doc.model->find_self("d");
    idml::PackageTransaction txn = doc.package.begin("profile");
    txn.set_attr(d.part, d.node, "CMYKProfile", profile);
    ASSERT_TRUE(doc.package.commit(txn));
}

}  // namespace

TEST(PaintChannels, ChannelsAndReasons) {
    fx::Doc doc(colour_doc("MobileIntent"));
    const ManagedScope unmanaged(false);
    const struct {
        const char* paint;
        bool cmyk;
        bool ok, exact;
        std::array<double, 4> channels;
        const char* name;
        const char* reason;
    } cases[] = {
        {"Color/Black", true, true, true, {0, 0, 0, 100}, "Black", ""},
        {"Color/Black", false, true, false, {0, 0, 0, 0}, "Black", ""},  // the screen colour
        {"Color/Red", true, true, false, {0, 100, 100, 0}, "Red", ""},
        {"Color/Red", false, true, true, {255, 0, 0, 0}, "Red", ""},
        {"Color/u1", true, true, true, {10, 20, 30, 40}, "", ""},
        {"", true, false, false, {0, 0, 0, 0}, "", "nothing is painted, so there are no channels to show"},
        {"Gradient/G", true, false, false, {0, 0, 0, 0}, "",
         "this paint is not a flat colour (a gradient, or a reference the document does not hold), so the panel has "
         "no channels to show"},
        {"Swatch/None", true, false, false, {0, 0, 0, 0}, "", "the paint is [None], which is the absence of a colour and not a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paint) + (c.cmyk ? " cmyk" : " rgb"));
        const proxy::PaintChannels p = proxy::paint_channels(*doc.model, c.paint, c.cmyk);
        EXPECT_EQ(p.reason, c.reason);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.exact, c.exact);
        EXPECT_EQ(p.name, c.name);
        if (!c.ok) continue;
        if (std::string(c.paint) == "Color/Black" && !c.cmyk) {
            int r = 0, g = 0, b = 0;
            ASSERT_TRUE(idml::parse_hex_rgb(p.screen_colour, r, g, b));
            EXPECT_EQ(p.channels[0], r);
            continue;
        }
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.channels[i], c.channels[i], 1e-9) << i;
    }
    EXPECT_FALSE(proxy::is_print_intent(*doc.model));
    fx::Doc print(colour_doc(""));
    EXPECT_TRUE(proxy::is_print_intent(*print.model));
}

TEST(PixelCmyk, IntentSwitchAndProfiles) {
    fx::Doc screen(colour_doc("WebIntent"));
    EXPECT_EQ(proxy::pixel_cmyk(*screen.model, "#102030").reason,
              "this document's intent is a screen one, so its colour mode is RGB and an RGB pixel is already the "
              "colour its Colors panel spells");
    fx::Doc doc(colour_doc("PrintIntent"));
    EXPECT_EQ(proxy::pixel_cmyk(*doc.model, "red").reason, "a pixel sample is a #rrggbb colour");
    {
        const ManagedScope unmanaged(false);
        const proxy::PixelCmyk black = proxy::pixel_cmyk(*doc.model, "#000000");
        EXPECT_TRUE(black.converted);
        EXPECT_EQ(black.k, 100);
        EXPECT_EQ(black.c + black.m + black.y, 0);
        EXPECT_EQ(black.colour, "#000000");
        EXPECT_EQ(black.distance, 0);
    }
    const ManagedScope managed(true);
    const proxy::PixelCmyk defaulted = proxy::pixel_cmyk(*doc.model, "#ffffff");  // no profile named
    EXPECT_TRUE(defaulted.converted) << defaulted.reason;
    EXPECT_TRUE(defaulted.in_gamut);
    EXPECT_LE(defaulted.c + defaulted.m + defaulted.y + defaulted.k, 1.0);

    set_cmyk_profile(doc, "House Press v3.icc");
    const proxy::PixelCmyk custom = proxy::pixel_cmyk(*doc.model, "#336699");
    EXPECT_FALSE(custom.converted);
    EXPECT_EQ(custom.reason,
              "this document's CMYK profile (House Press v3.icc) is converted through the installed ICC file and not "
              "through a measured table, so this build has no inverse that would reproduce the pixel exactly");

    set_cmyk_profile(doc, "Coated FOGRA39 (ISO 12647-2:2004)");
    const proxy::PixelCmyk measured = proxy::pixel_cmyk(*doc.model, "#336699");
    ASSERT_TRUE(measured.converted);
    double r = 0, g = 0, b = 0;
    idml::cmyk_to_rgb(measured.c, measured.m, measured.y, measured.k, measured.profile, r, g, b);
    EXPECT_EQ(measured.colour, idml::rgb_hex(r, g, b));
    EXPECT_NEAR(std::hypot(r - 0x33, g - 0x66, b - 0x99), measured.distance, 1e-6);
    EXPECT_EQ(measured.in_gamut, measured.distance <= 1);
}

TEST(EyedropperReal, PictureProbeAndCmykSwatches) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    std::size_t probed = 0, swatches = 0;
    qv::test::for_each_real_document(dir, [&](const std::string& name, idml::PackageScene&, idml::DocModel& model) {
        if (name.find("feat-image") != std::string::npos) {
            proxy::ProxyProjector projector{proxy::ProjectOptions{}};
            const svgscene::Document doc = projector.project_document(model, nullptr);
            const svgscene::Node* image = proxy::first_placed_image(doc.root);
            ASSERT_NE(image, nullptr);
            const svgscene::Node* group = proxy::find_graphic_group_of_image(doc.root, *image);
            ASSERT_NE(group, nullptr);
            // The centre of the picture's box, mapped out to the scene, comes back as (0.5, 0.5).
            double x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(idml::parse_number(image->attr("x"), x) && idml::parse_number(image->attr("y"), y) &&
                        idml::parse_number(image->attr("width"), w) && idml::parse_number(image->attr("height"), h));
            svgscene::Mat3 m;
            ASSERT_TRUE(proxy::accumulated_transform_to(doc.root, *image, svgscene::Mat3{}, m));
            const proxy::PlacedPixelProbe p = proxy::placed_pixel_probe(doc.root, *image, m.map({x + w / 2, y + h / 2}));
            ASSERT_TRUE(p.ok) << p.reason;
            EXPECT_NEAR(p.u, 0.5, 1e-6);
            EXPECT_NEAR(p.v, 0.5, 1e-6);
            EXPECT_FALSE(p.link.empty());
            const proxy::PlacedPixelProbe far = proxy::placed_pixel_probe(doc.root, *image, {-1e6, -1e6});
            EXPECT_FALSE(far.ok);
            ++probed;
        }
        if (name.find("featid-cmyk") != std::string::npos) {
            for (const idml::SwatchInfo& s : idml::list_swatches(model)) {
                if (s.kind != "Color" || s.space != "CMYK" || s.values.size() < 4) continue;
                const proxy::PaintChannels p = proxy::paint_channels(model, s.self, true);
                ASSERT_TRUE(p.ok) << s.self << ": " << p.reason;
                EXPECT_TRUE(p.exact);
                for (int i = 0; i < 4; ++i) EXPECT_EQ(p.channels[i], s.values[i]) << s.self;
                ++swatches;
            }
        }
    });
    EXPECT_EQ(probed, 1u);
    EXPECT_GE(swatches, 1u);
}
