#pragma once
// The region text must avoid (or, inverse, stay in) around one wrapping page item, as wrap
// bands in spread coordinates: bounding-box wraps, and contour wraps from the frame path, a
// user-drawn wrap path, the graphic's clipping path, a Photoshop path or the image's pixels.
// Never fails: a source that cannot be had falls back to the frame (then the bounding box) and
// says why in a note. One process-wide mutex serialises every resolution and guards the image
// sources and their caches.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"
#include "idml/model/text_wrap.h"
#include "idml/model/wrap_bands.h"

namespace idml {

enum WrapSource : std::uint32_t {
    BoundingBox = 0,
    GraphicFrame = 1,
    UserModifiedPath = 2,
    ImageMask = 3,
    ClippingPath = 4,
    PhotoshopPath = 5,
};

struct WrapContourRequest {
    const WrapMask* mask = nullptr;  // a mask the caller already has, over `rect`
    Rect rect;
    std::uint64_t max_bands = 512;
    int max_dimension = 0;  // 0 or less: 256
};

struct WrapContour {
    std::vector<WrapBand> bands;
    Rect bounds;
    std::uint32_t source = BoundingBox;
    bool shaped = false;
    std::string note;

    void clear_bands() { bands.clear(); }
};

// What a frame says about the graphic placed in it.
struct PlacedGraphicInfo {
    bool present = false;
    std::string clipping_type;
    bool invert_path = false;
    bool has_clipping_path = false;
    PathGeometry clipping_path;
    Mat2x3 transform;
    std::string self;
    std::string link_uri;
    std::string contents;
    Rect graphic_bounds;
    bool has_graphic_bounds = false;
};

[[nodiscard]] PlacedGraphicInfo placed_graphic_info(const PageItemModel& item);

// `pref` is the wrap in effect (the caller has already taken the placed graphic's when the
// item's own is inactive); `rect` the item's bounding rectangle in spread coordinates.
[[nodiscard]] WrapContour resolve_wrap_contour(const PageItemModel& item, const TextWrapPref& pref,
                                               const Rect& rect, const WrapContourRequest& request);

// The raster step: fills the contour's bands from the placed image's pixels; an empty text on
// success, else the reason it could not. The caller holds the resolution mutex.
[[nodiscard]] std::string raster_wrap_bands(const PageItemModel& item, const Mat2x3& to_spread,
                                            const TextWrapPref& pref,
                                            const WrapContourRequest& request, WrapContour& contour,
                                            bool include_inside_edges,
                                            const std::string& contour_type);

}  // namespace idml
