#pragma once
// The plain records of the hit index: one leaf per drawable element, the clip shapes it carries,
// the nodes of the bounding-volume hierarchy, and the query and result the canvas exchanges
// with the index. Data only.

#include <cstdint>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"

namespace ovra::spreadclip {

// A spread's clip in document coordinates; used only when width > 0 and height > 0.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

}  // namespace ovra::spreadclip

namespace svgscene {

// One clipping shape in document coordinates; every polyline has at least two points. The paths
// are kept only when they have curves, for finer flattening at high zoom.
struct ClipShape {
    std::vector<std::vector<Point>> polylines;
    bool evenodd = false;
    bool has_curves = false;
    std::vector<Path> paths;
};

// The clips carried down a walk: a point must lie in some shape of every level.
struct ClipBox {
    bool active = false;
    Rect bounds;
    std::vector<std::vector<ClipShape>> levels;
};

struct HitLeaf {
    std::uint64_t target = 0;  // reported as what was hit
    std::uint64_t owner = 0;   // the selectable item containing the leaf
    std::uint32_t order = 0;   // paint order; higher is drawn above
    ElementKind element_kind = ElementKind::other;
    bool is_image = false;
    bool from_use = false;
    bool has_fill = false;
    bool closed = false;
    bool has_self = false;
    bool filled_frame = false;
    bool evenodd = false;
    bool stroked = false;
    double half_stroke = 0;
    Mat3 world;
    Mat3 inverse;
    double scale = 1;
    Rect box;
    bool has_spread_clip = false;
    ovra::spreadclip::Rect spread_clip;
    bool has_clip = false;
    Rect clip_box;
    std::vector<std::vector<ClipShape>> clip_levels;
    bool has_curves = false;
    Path path;
    std::vector<std::vector<Point>> polylines;
    // The node the leaf was made from: the element itself, or for content shown through a use,
    // the instantiated element. Refreshes are keyed by it (an effect leaf reports its page
    // item's id as target, so the target cannot say which node to re-read).
    std::uint64_t source = 0;
};

struct HitBvhNode {
    Rect box;
    std::int32_t left = -1;  // -1 for a leaf node
    std::int32_t right = -1;
    std::uint32_t first = 0;
    std::uint32_t count = 0;  // 0 for an inner node
};

struct HitQuery {
    bool use_owner = false;
    double scale = 1;      // document-to-screen scale
    double tolerance = 0;  // screen units
    bool strokes = false;
    bool area = false;
};

enum class HitKind : std::int32_t { none = 0, fill = 1, stroke = 2, bbox = 3, area = 4 };

struct HitResult {
    std::uint64_t id = 0;
    std::uint64_t target = 0;
    HitKind kind = HitKind::none;
};

// "none", "fill", "stroke", "bbox", "area"; "?" for any other value.
[[nodiscard]] const char* hit_kind_name(HitKind kind);

}  // namespace svgscene
