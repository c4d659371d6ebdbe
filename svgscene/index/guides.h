#pragma once
// Ruler guides: the guides layer of a scene, the guide under the pointer, the zoom thresholds
// that hide guides, and the cache key the canvas view's scene-derived caches share. Moving a
// guide is Scene::move_guide (guides.cpp).

#include <cstdint>
#include <map>
#include <string>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"

namespace svgscene {

class Scene;
class WorldMatrixCache;

// What a canvas view's scene-derived caches are keyed by: the scene, the view's generation
// (raised each time it records a fresh picture of a changed scene) and whether it holds one.
struct SceneCacheKey {
    Scene* scene = nullptr;
    std::uint64_t generation = 0;
    bool usable = false;
};

// An element whose `id` is "ovra_guides_layer" or whose `data-ovra-guides-layer` is non-empty.
[[nodiscard]] bool is_guides_layer(const Node& node);
// The node itself when it is the guides layer, else the first one below it in pre-order.
[[nodiscard]] const Node* find_guides_layer(const Node& node);

// The remembered guides layer of one canvas view; holds ids and the scene pointer only.
struct GuidesLayerCache {
    [[nodiscard]] Node* find(Scene& scene, const SceneCacheKey& key, Mat3* out_matrix,
                             WorldMatrixCache* cache);

    Scene* scene = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t layer_id = 0;
    Mat3 world;
    bool valid = false;
};

[[nodiscard]] double distance_to_segment(Point p, Point a, Point b);
// Whether any guide lies within the tolerance of a point in view units; locks not considered.
[[nodiscard]] bool any_guide_near(const Node& layer, const Mat3& layer_world, const Mat3& view,
                                  double display_scale, Point p, double tolerance);
// The nearest unlocked guide with an id within the tolerance (ties to the later guide).
[[nodiscard]] bool nearest_guide(const Node& layer, const Mat3& layer_world, const Mat3& view,
                                 double display_scale, Point p, double tolerance,
                                 std::string& out_id, std::string& out_orientation,
                                 double& out_coordinate);

// Per-guide zoom thresholds (percent) below which a guide is hidden.
struct GuideThresholds {
    void reset(std::uint64_t owner_tag, std::uint64_t scene_generation);
    void set(const std::string& guide_id, double threshold);
    [[nodiscard]] bool hides(const Node& guide, double zoom_percent) const;

    std::map<std::string, double> table;
    std::uint64_t tag = 0;
    std::uint64_t generation = 0;
    bool has_entries = false;
};

}  // namespace svgscene
