// Wrap contour resolution: pick the source the wrap names, turn it into polylines or bands,
// then grow (or, inverse, shrink) by the offset. The frame's own outline carries its stroke, so
// only then does the stroke's reach join the offset.
#include "idml/model/wrap_contour.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "idml/model/links.h"
#include "idml/model/wrap_offsets.h"
#include "idml/model/wrap_sources.h"

namespace idml {
namespace {

constexpr int kCurveSteps = 24;

std::mutex& resolution_mutex() {
    static std::mutex m;
    return m;
}

double positive_or_zero(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

bool positive_rect(const Rect& r) { return r.width > 0 && r.height > 0; }

svgscene::Mat3 to_mat3(const Mat2x3& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

WrapPolylines frame_polylines(const PageItemModel& item, const Mat2x3& to_spread) {
    return flatten_wrap_path(item.path_geometry(), to_spread, kCurveSteps);
}

void bounding_box_bands(const TextWrapPref& pref, const Rect& rect, double outside,
                        double inside, WrapContour& contour) {
    if (positive_rect(rect))
        contour.bands.push_back({rect.y, rect.y + rect.height, {{rect.x, rect.x + rect.width}}});
    const double top = positive_or_zero(pref.offset_top), left = positive_or_zero(pref.offset_left);
    const double bottom = positive_or_zero(pref.offset_bottom);
    const double right = positive_or_zero(pref.offset_right);
    if (pref.inverse) {
        contour.clear_bands();
        const double x0 = rect.x + left + inside, y0 = rect.y + top + inside;
        const double x1 = rect.x + rect.width - right - inside;
        const double y1 = rect.y + rect.height - bottom - inside;
        if (x1 > x0 && y1 > y0) contour.bands.push_back({y0, y1, {{x0, x1}}});
    } else {
        contour.bands = outset_bands(contour.bands, positive_or_zero(top + outside),
                                     positive_or_zero(left + outside),
                                     positive_or_zero(bottom + outside),
                                     positive_or_zero(right + outside));
    }
    contour.bounds = band_bounds(contour.bands);
}

}  // namespace

PlacedGraphicInfo placed_graphic_info(const PageItemModel& item) {
    PlacedGraphicInfo info;
    const svgscene::Node* n = item.node();
    if (!n) return info;
    const svgscene::Node* graphic = nullptr;
    for (const svgscene::Node& child : n->children) {
        if (child.is_element() && is_placed_graphic_name(std::string(svgscene::local_name(child.name)))) {
            graphic = &child;
            break;
        }
    }
    if (!graphic) return info;
    info.present = true;
    const svgscene::Node* clip = find_child(graphic, "ClippingPathSettings");
    if (clip) {
        info.clipping_type = clip->attr("ClippingType");
        info.invert_path = clip->attr("InvertPath") == "true";
    }
    const svgscene::Node* properties = find_child(graphic, "Properties");
    if (const svgscene::Node* cp = find_child(properties, "ClippingPathGeometry")) {
        PathGeometry path;
        // The clipping path is a PathGeometry-shaped element under its own name.
        if (parse_path_geometry(*cp, path) && !path.subpaths.empty()) {
            info.has_clipping_path = true;
            info.clipping_path = std::move(path);
        }
    }
    info.transform = read_matrix_attr(*graphic, "ItemTransform").matrix;
    info.self = graphic->attr("Self");
    if (const svgscene::Node* link = find_child(graphic, "Link"))
        info.link_uri = link->attr("LinkResourceURI");
    if (const svgscene::Node* contents = find_child(properties, "Contents"))
        info.contents = element_base64_text(*contents);
    if (const svgscene::Node* gb = find_child(properties, "GraphicBounds")) {
        double l = 0, t = 0, r = 0, b = 0;
        if (parse_number(gb->attr("Left"), l) && parse_number(gb->attr("Top"), t) &&
            parse_number(gb->attr("Right"), r) && parse_number(gb->attr("Bottom"), b) && r > l &&
            b > t) {
            info.graphic_bounds = {l, t, r - l, b - t};
            info.has_graphic_bounds = true;
        }
    }
    return info;
}

std::string raster_wrap_bands(const PageItemModel& item, const Mat2x3& to_spread,
                              const TextWrapPref& pref, const WrapContourRequest& request,
                              WrapContour& contour, bool include_inside_edges,
                              const std::string& contour_type) {
    const PlacedGraphicInfo info = placed_graphic_info(item);
    if (!has_alpha_mask_source()) return "no image decoder is installed in this process";
    if (!info.present) return "the frame holds no placed graphic";
    if (!info.has_graphic_bounds) return "the placed graphic carries no <GraphicBounds>";
    if (info.link_uri.empty() && info.contents.empty())
        return "the placed graphic has neither a link nor embedded bytes";
    const Mat2x3 g2s = mat_concat(info.transform, to_spread);
    Mat2x3 s2g;
    if (!mat_invert(g2s, s2g)) return "the placed graphic's transform is singular";
    AlphaMaskRequest ask;
    ask.link_uri = info.link_uri;
    ask.contents = info.contents;
    ask.contour_type = contour_type;
    ask.contour_path_name = pref.contour_path_name;
    ask.threshold = contour_option_number(item, "ContourThreshold", 25);
    ask.tolerance = contour_option_number(item, "ContourTolerance", 2);
    ask.max_dimension = request.max_dimension > 0 ? request.max_dimension : 256;
    const AlphaMaskPixels* pixels = fetch_alpha_mask(ask, info.self);
    if (!pixels) return "the image decoder could not read the placed graphic";
    const Rect box = transformed_bounds(g2s, info.graphic_bounds);
    double threshold = std::isnan(ask.threshold) ? 1 : std::clamp(ask.threshold, 1.0, 255.0);
    const int n = std::max(pixels->width, pixels->height);
    double aspect = box.height > 0 ? box.width / box.height : 1;
    if (!std::isfinite(aspect) || !(aspect > 0)) aspect = 1;
    const int cols = static_cast<int>(
        std::clamp<long>(std::lround(n * std::min(aspect, 1.0)), 1, n));
    const int rows = static_cast<int>(
        std::clamp<long>(std::lround(n / std::max(aspect, 1.0)), 1, n));
    const Rect gb = info.graphic_bounds;
    WrapMask mask;
    mask.cols = cols;
    mask.rows = rows;
    mask.opaque = [&](int c, int r) {
        const PathCoord centre{box.x + (c + 0.5) * box.width / cols,
                               box.y + (r + 0.5) * box.height / rows};
        const PathCoord g = map_point(s2g, centre);
        const double u = (g.x - gb.x) / gb.width, v = (g.y - gb.y) / gb.height;
        if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return false;
        const int px = std::min(static_cast<int>(u * pixels->width), pixels->width - 1);
        const int py = std::min(static_cast<int>(v * pixels->height), pixels->height - 1);
        return pixels->alpha[static_cast<std::size_t>(py) * pixels->width + px] >= threshold;
    };
    contour.bands = bands_from_mask(mask, box, include_inside_edges, request.max_bands);
    if (contour.bands.empty()) return "the decoded image is empty at this threshold";
    return {};
}

WrapContour resolve_wrap_contour(const PageItemModel& item, const TextWrapPref& pref,
                                 const Rect& rect, const WrapContourRequest& request) {
    std::lock_guard<std::mutex> lock(resolution_mutex());
    WrapContour contour;
    const auto [outside, inside] = stroke_extents(item);
    if (pref.mode != "Contour" && pref.mode != "ContourTextWrap") {
        bounding_box_bands(pref, rect, outside, inside, contour);
        return contour;
    }
    const std::string& type = pref.contour_type;
    const bool edges = pref.include_inside_edges;
    const Mat2x3 m = item.transform_to_spread();
    WrapPolylines polylines;
    bool use_frame = false;
    if (type == "UserModifiedPath") {
        const EffectiveElement wrap = effective_text_wrap(item);
        PathGeometry path;
        const svgscene::Node* e = node_or_null(wrap);
        if (e) (void)item_path_geometry(*e, path);
        if (path.subpaths.empty()) {
            contour.note = "ContourType=UserModifiedPath: the <TextWrapPreference> carries no "
                           "<PathGeometry>, so the graphic frame answered instead";
            use_frame = true;
        } else {
            polylines = flatten_wrap_path(path, m, kCurveSteps);
            contour.source = UserModifiedPath;
        }
    } else if (type == "AlphaChannel" || type == "DetectEdges" || type == "SelectSubject") {
        const WrapMask* mask = request.mask;
        if (mask && mask->cols >= 1 && mask->rows >= 1 && mask->opaque &&
            positive_rect(request.rect)) {
            contour.bands = bands_from_mask(*mask, request.rect, edges, request.max_bands);
            contour.source = ImageMask;
        } else {
            const std::string refusal =
                raster_wrap_bands(item, m, pref, request, contour, edges, type);
            if (refusal.empty()) {
                contour.source = ImageMask;
            } else {
                contour.clear_bands();
                contour.note = "ContourType=" + type + ": " + refusal +
                               ", so the graphic frame answered instead";
                use_frame = true;
            }
        }
    } else if (type == "SameAsClipping") {
        const PlacedGraphicInfo info = placed_graphic_info(item);
        std::string reason;
        const bool unclipped = info.present && (info.clipping_type.empty() ||
                                                info.clipping_type == "None" ||
                                                !info.has_clipping_path);
        if (!info.present) {
            reason = "the frame holds no placed graphic";
        } else if (info.clipping_type.empty() || info.clipping_type == "None") {
            reason = "the placed graphic is not clipped (ClippingType=\"None\")";
        } else if (!info.has_clipping_path) {
            reason = "the export carries no <ClippingPathGeometry> for it";
        } else if (info.invert_path && info.clipping_path.subpaths.size() < 2) {
            reason = "its inverted clipping path carries a single subpath, with no box to invert "
                     "against";
        } else {
            polylines = flatten_wrap_path(info.clipping_path, mat_concat(info.transform, m),
                                          kCurveSteps);
            if (polylines.empty())
                reason = "the clipping path flattened to nothing";
            else
                contour.source = ClippingPath;
        }
        std::string stand_in;
        bool answered = reason.empty();
        if (!answered && unclipped) {
            stand_in = raster_wrap_bands(item, m, pref, request, contour, edges, "AlphaChannel");
            if (stand_in.empty()) {
                contour.bands = clip_bands(contour.bands, rect);
                if (contour.bands.empty())
                    stand_in = "its opaque pixels lie outside the frame";
                else
                    contour.source = ImageMask, answered = true;
            }
        }
        if (!answered) {
            contour.clear_bands();
            polylines.clear();
            contour.note = "ContourType=SameAsClipping: " + reason;
            if (!stand_in.empty())
                contour.note += ", and its own transparency could not stand in for it (" +
                                stand_in + ")";
            contour.note += "; the graphic frame answered instead";
            if (!pref.contour_path_name.empty() && pref.contour_path_name != "$ID/")
                contour.note += " (ContourPathName=\"" + pref.contour_path_name + "\")";
            use_frame = true;
        }
    } else if (type == "PhotoshopPath") {
        const PlacedGraphicInfo info = placed_graphic_info(item);
        std::string reason;
        const PsdPathSet* set = nullptr;
        const PsdPath* chosen = nullptr;
        if (!has_image_path_source()) {
            reason = "no image path reader is installed in this process";
        } else if (!info.present) {
            reason = "the frame holds no placed graphic";
        } else if (!info.has_graphic_bounds) {
            reason = "the placed graphic carries no <GraphicBounds>";
        } else if (info.link_uri.empty() && info.contents.empty()) {
            reason = "the placed graphic has neither a link nor embedded bytes";
        } else if (!(set = fetch_psd_paths({info.link_uri, info.contents, pref.contour_path_name},
                                           info.self))) {
            reason = "the image reader could not read the placed graphic";
        } else if ((chosen = set->choose_path(pref.contour_path_name, reason))) {
            polylines = flatten_psd_path(*chosen, info.graphic_bounds,
                                         to_mat3(mat_concat(info.transform, m)), kCurveSteps);
            if (polylines.empty()) reason = "the named path encloses no area";
        }
        if (reason.empty()) {
            contour.source = PhotoshopPath;
        } else {
            polylines.clear();
            contour.note = "ContourType=PhotoshopPath: " + reason +
                           "; the graphic frame answered instead";
            use_frame = true;
        }
    } else if (type == "GraphicFrame" || type.empty()) {
        use_frame = true;
    } else {
        contour.note = "ContourType=" + type +
                       ": not a source this build resolves; the graphic frame answered instead";
        use_frame = true;
    }
    if (use_frame) {
        polylines = frame_polylines(item, m);
        contour.source = GraphicFrame;
    }
    if (contour.bands.empty() && polylines.empty()) {
        if (contour.note.empty())
            contour.note = "Contour: this item has no <PathGeometry>, so its bounding box "
                           "answered instead";
        if (positive_rect(rect))
            polylines.push_back({{rect.x, rect.y},
                                 {rect.x + rect.width, rect.y},
                                 {rect.x + rect.width, rect.y + rect.height},
                                 {rect.x, rect.y + rect.height}});
        contour.source = BoundingBox;
    }
    double offset = positive_or_zero(pref.offset_top);
    if (contour.source == GraphicFrame || contour.source == BoundingBox)
        offset += pref.inverse ? inside : outside;
    if (contour.bands.empty() && !polylines.empty()) {
        contour.bands = bands_from_polygons(polylines, offset, pref.inverse, edges, 0.25);
    } else if (pref.inverse) {
        contour.bands = erode_bands(contour.bands, offset);
    } else {
        contour.bands = dilate_bands(contour.bands, offset);
    }
    contour.bounds = band_bounds(contour.bands);
    contour.shaped = contour.bands.size() > 1 ||
                     (contour.bands.size() == 1 && contour.bands.front().spans.size() >= 2);
    return contour;
}

}  // namespace idml
