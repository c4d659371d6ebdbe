#pragma once
// Align and distribute the selected page items of a scene on their world bounds, as one
// undoable "position" step (Scene::align, Scene::distribute). Used by the document model's
// Align and Distribute commands.

#include <cstdint>

#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// 0 left edges, 1 horizontal centres, 2 right edges, 3 top edges, 4 vertical middles,
// 5 bottom edges.
enum class AlignMode : std::int32_t {
    left = 0, centre_x = 1, right = 2, top = 3, middle_y = 4, bottom = 5 };
// 0 the selection's bounds, 1 a rectangle given by the caller, 2 the key object's bounds.
enum class AlignReference : std::int32_t { selection = 0, rectangle = 1, key_object = 2 };
// Modes 0-5 as for AlignMode; 6 horizontal gaps, 7 vertical gaps.
enum class DistributeMode : std::int32_t {
    left = 0, centre_x = 1, right = 2, top = 3, middle_y = 4, bottom = 5, gap_x = 6, gap_y = 7 };

struct DistributeSpacing {
    double value = 0;  // document units
    bool used = false;
};

// The coordinate a box is ordered and placed by for a distribute mode.
[[nodiscard]] double edge_key(const Rect& box, DistributeMode mode);

}  // namespace svgscene
