#pragma once
// The exact tests behind the hit index: an element's paint from its presentation attributes and
// `style`, and whether a document point hits one leaf's fill, stroke, box or enclosed area after
// its spread clip and clip paths. Also the test by which a marquee keeps a clipped leaf.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/index/hit_records.h"
#include "svgscene/core/node.h"

namespace svgscene {

// The paint facts a hit test needs; colours are not interpreted.
struct Paint {
    bool fill_none = false;
    bool evenodd = false;
    bool stroke = false;
    double stroke_width = 1.0;  // element units (document units when non_scaling)
    bool non_scaling = false;
};

using StyleMap = std::unordered_map<std::string, std::string>;

// Declarations of a `style` attribute: names lower-cased, names and values trimmed; the last
// declaration of a name wins.
[[nodiscard]] StyleMap parse_style_attribute(std::string_view text);
// The style map's value, else the element's attribute of that name when it has a value.
[[nodiscard]] std::optional<std::string> style_property(const StyleMap& style, const Node& element,
                                                        std::string_view name);
[[nodiscard]] Paint resolve_paint(const Node& element, const Paint& inherited);

// Crossing rule over all polylines together, closing edges included.
[[nodiscard]] bool polylines_contain(const std::vector<std::vector<Point>>& polylines, Point p,
                                     bool evenodd);
// Whether some edge (closing edges included) passes within `dist` of the point.
[[nodiscard]] bool polylines_near(const std::vector<std::vector<Point>>& polylines, Point p,
                                  double dist);
// Whether the outline comes within `reach` of the point, curves measured to `flatness`.
[[nodiscard]] bool path_within(const Path& path, Point p, double reach, double flatness);

// The inside test on coarse polylines, repeated on a finer flattening of the paths when the
// zoom makes the coarse tolerance visible and the point lies near an edge.
[[nodiscard]] bool refined_contains(const std::vector<std::vector<Point>>& polylines,
                                    std::span<const Path> paths, bool has_curves, bool evenodd,
                                    Point p, double zoom);

[[nodiscard]] bool clip_level_contains(const std::vector<ClipShape>& level, Point p, double zoom);
// none, fill, stroke or bbox.
[[nodiscard]] HitKind leaf_hit_kind(const HitLeaf& leaf, Point p, const HitQuery& query);
// none or area.
[[nodiscard]] HitKind leaf_area_hit(const HitLeaf& leaf, Point p, const HitQuery& query);
// Whether the leaf's clip region touches the rectangle; true for leaves without clip levels.
[[nodiscard]] bool clip_touches_rect(const HitLeaf& leaf, const Rect& rect);

}  // namespace svgscene
