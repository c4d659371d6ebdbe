#include "projection/eyedropper/eyedropper.h"

#include "idml/model/item_geometry.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_profiles.h"
#include "idml/resources/colour_settings.h"
#include "projection/eyedropper/paint_channels.h"
#include "text/composer/para_override_text.h"

namespace idml::proxy {

namespace {

PlacedPixelProbe refuse(const std::string& reason) {
    PlacedPixelProbe p;
    p.reason = reason;
    return p;
}

// Maps a scene point into the node's user space; an empty reason on success.
std::string map_into(const svgscene::Node& root, const svgscene::Node& node, svgscene::Point& point,
                     const char* not_inverted) {
    svgscene::Mat3 to_root;
    if (!accumulated_transform_to(root, node, svgscene::Mat3{}, to_root)) return "the picture is not in this proxy";
    svgscene::Mat3 inverse;
    if (!invert_matrix(to_root, inverse)) return not_inverted;
    point = inverse.map(point);
    return "";
}

}  // namespace

PlacedPixelProbe placed_pixel_probe(const svgscene::Node& root, const svgscene::Node& node, svgscene::Point point) {
    if (!node.is_element()) return refuse("the eyedropper sampled something that is not an element");
    const svgscene::Node* group = nullptr;
    const svgscene::Node* image = nullptr;
    if (!node.attr("data-idml-content-self").empty()) {
        image = &node;
        group = find_graphic_group_of_image(root, node);
    } else {
        const std::string self = node.attr("data-idml-self");
        if (self.empty()) return refuse("the eyedropper needs a page item under the pointer");
        group = find_frame_node(root, self);
        if (group) image = first_placed_image(*group);
    }
    if (!group || !image) return refuse("this page item holds no placed picture");
    if (group->attr("display") == "none" || image->attr("display") == "none") return refuse("the picture is hidden");

    svgscene::Point in_group = point;
    std::string reason = map_into(root, *group, in_group, "the frame's transform cannot be inverted");
    if (!reason.empty()) return refuse(reason);
    bool readable = true;
    if (!point_in_clip_path(root, *group, in_group, readable))
        return refuse(readable ? "the point is outside the frame that holds the picture"
                               : "the frame's clip is not one this lane can read");
    svgscene::Point in_image = point;
    reason = map_into(root, *image, in_image, "the picture's transform cannot be inverted");
    if (!reason.empty()) return refuse(reason);
    if (!point_in_clip_path(root, *image, in_image, readable))
        return refuse(readable ? "the point is outside the picture's clipping path"
                               : "the picture's clipping path is not one this lane can read");
    const std::string fit = image->attr("preserveAspectRatio");
    if (fit != "none")
        return refuse("this picture is fitted with preserveAspectRatio=\"" + fit +
                      "\" — only the projector's own `none` names a pixel without guessing where the bitmap "
                      "was letterboxed");
    double x = 0, y = 0, width = 0, height = 0;
    if (!parse_number(image->attr("x"), x) || !parse_number(image->attr("y"), y) ||
        !parse_number(image->attr("width"), width) || !parse_number(image->attr("height"), height) ||
        !(width > 0) || !(height > 0))
        return refuse("the picture has no box to measure the point in");
    const double u = (in_image.x - x) / width;
    const double v = (in_image.y - y) / height;
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return refuse("the point is outside the picture's own box");
    PlacedPixelProbe out;
    out.link = image->attr("data-idml-link");
    if (out.link.empty()) return refuse("this picture has no link to read pixels from");
    const std::string page = image->attr("data-idml-pdf-page");
    const std::string crop = image->attr("data-idml-pdf-crop");
    if (!page.empty() || !crop.empty()) {
        out.link += "#page=" + (page.empty() ? std::string("1") : page);
        if (!crop.empty()) {
            out.link += "&crop=" + crop;
            const std::string box = image->attr("data-idml-pdf-box");
            if (!box.empty()) out.link += "&box=" + box;
        }
    }
    out.ok = true;
    out.content_self = image->attr("data-idml-content-self");
    out.image_node_id = image->nid;
    out.u = u;
    out.v = v;
    return out;
}

PixelCmyk pixel_cmyk(DocModel& model, const std::string& pixel) {
    PixelCmyk out;
    out.colour = pixel;
    int r = 0, g = 0, b = 0;
    if (!parse_hex_rgb(pixel, r, g, b)) {
        out.reason = "a pixel sample is a #rrggbb colour";
        return out;
    }
    if (!is_print_intent(model)) {
        out.reason = "this document's intent is a screen one, so its colour mode is RGB and an RGB pixel is "
                     "already the colour its Colors panel spells";
        return out;
    }
    out.profile = read_color_settings(model).cmyk_profile;
    if (cmyk_unmanaged()) {
        double cmyk[4];
        rgb_to_cmyk_naive(r, g, b, cmyk);
        out.c = cmyk[0];
        out.m = cmyk[1];
        out.y = cmyk[2];
        out.k = cmyk[3];
        double pr = 0, pg = 0, pb = 0;
        cmyk_to_rgb_unmanaged(out.c, out.m, out.y, out.k, pr, pg, pb);
        out.colour = rgb_hex(pr, pg, pb);
        out.converted = true;
        return out;
    }
    bool known = false;
    (void)cmyk_profile_lookup(out.profile, &known);
    if (!out.profile.empty() && !known) {
        out.reason = "this document's CMYK profile (" + out.profile +
                     ") is converted through the installed ICC file and not through a measured table, so this "
                     "build has no inverse that would reproduce the pixel exactly";
        return out;
    }
    const MeasuredSeparation s = rgb_to_cmyk_measured(r, g, b, out.profile);
    out.c = s.c;
    out.m = s.m;
    out.y = s.y;
    out.k = s.k;
    out.distance = s.distance;
    out.in_gamut = s.in_gamut;
    double pr = 0, pg = 0, pb = 0;
    cmyk_to_rgb(s.c, s.m, s.y, s.k, out.profile, pr, pg, pb);
    out.colour = rgb_hex(pr, pg, pb);
    out.converted = true;
    return out;
}

EyedropperSample eyedropper_pixel_sample(const std::string& colour, const EyedropperOptions& options) {
    EyedropperSample out;
    if (colour.size() != 7 || colour[0] != '#') {
        out.reason = "a pixel sample is a #rrggbb colour";
        return out;
    }
    if (!options.fill) {
        out.reason = "the eyedropper read a pixel but Fill Settings is off in Eyedropper Options, so the colour "
                     "has nowhere to travel";
        return out;
    }
    out.object_attributes = {{"fill", false, colour}, {"data-idml-fill-tint", true, ""}};
    out.ok = true;
    return out;
}

EyedropperSample eyedropper_attribute_sample(const svgscene::Node& item, const svgscene::Node* text,
                                             const EyedropperOptions& options) {
    EyedropperSample out;
    if (!item.is_element()) {
        out.reason = "the eyedropper sampled something that is not an element";
        return out;
    }
    if (svgscene::local_name(item.name) == "text" || item.attr("data-idml-self").empty()) {
        out.reason = "the eyedropper needs a page item under the pointer";
        return out;
    }
    const auto gradient_refusal = [](const char* paint, const char* setting) {
        return std::string("the eyedropper cannot carry a gradient ") + paint +
               " yet — its placement is ten more attributes the paint lane does not take (CO-2388 owns that "
               "door). Turn " + setting + " Settings off in Eyedropper Options to sample the rest";
    };
    if (options.fill && is_url_reference(item.attr("fill"))) {
        out.reason = gradient_refusal("fill", "Fill");
        return out;
    }
    if (options.stroke && is_url_reference(item.attr("stroke"))) {
        out.reason = gradient_refusal("stroke", "Stroke");
        return out;
    }
    const auto sample = [&](std::vector<SampledAttr>& list, std::initializer_list<const char*> names) {
        for (const char* name : names) sample_attribute(item, name, list);
    };
    if (options.fill) sample(out.object_attributes, {"data-idml-fill", "fill", "data-idml-fill-tint"});
    if (options.stroke)
        sample(out.object_attributes,
               {"data-idml-stroke", "stroke", "data-idml-stroke-tint", "stroke-width", "data-idml-stroke-type"});
    if (options.transparency)
        sample(out.object_attributes, {"opacity", "fill-opacity", "stroke-opacity", "mix-blend-mode"});
    if (text && is_story_text_node(*text)) {
        if (options.character) {
            for (const char* name :
                 {"font-family", "font-size", "font-weight", "font-style", "text-decoration", "letter-spacing",
                  "baseline-shift", "text-transform", "font-variant", "fill", "stroke", "stroke-width",
                  "data-ovra-hscale", "data-ovra-vscale", "data-ovra-kerning", "data-ovra-skew"}) {
                const std::string n = name;
                sample_attribute(*text, n, out.text_attributes,
                                 n == "font-weight" || n == "font-style" ? "normal" : nullptr);
            }
        }
        if (options.paragraph) {
            const auto overrides = svgscene::decode_para_overrides(text->attr("data-ovra-para"));
            if (!overrides.empty()) out.paragraph_text = svgscene::encode_para_overrides({overrides.front()});
        }
    }
    out.ok = true;
    return out;
}

}  // namespace idml::proxy
