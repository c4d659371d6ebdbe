#pragma once
// The step that lets the geometry walkers see the content a `use` element instantiates, shared
// by the outline, clip and world-bounds walks. Guards against references that loop or fan out.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

// Content visited inside use expansions, per top-level walk. A depth limit alone lets a group
// holding two uses of itself cost 2^depth visits.
inline constexpr std::size_t kUseVisitBudget = 1'000'000;

// State of one walk: the targets being expanded on the current path, and the number of nodes the
// walk may still visit inside expansions.
struct UseWalkState {
    std::vector<const Node*> expanding;
    std::size_t budget = kUseVisitBudget;

    // Counts one visit; false when the walk must stop descending here.
    bool visit() {
        if (expanding.empty()) return true;
        if (budget == 0) return false;
        --budget;
        return true;
    }
};

// Resolves the use's target and hands the instantiated content to `walk(node, matrix)`:
// a viewport target (svg, symbol) hands its element children under m × translate(x, y) ×
// viewport × child transform; any other target is handed itself under m × translate(x, y) ×
// its transform. False when the reference does not resolve. A target already being expanded on
// this path contributes nothing (true is still returned: the reference did resolve).
template <class Walk>
bool visit_use_content(const Node& root, const Node& use, const Mat3& m, const ElementIndex* index,
                       UseWalkState& state, Walk&& walk) {
    const Node* target = use_target(root, use, index);
    if (!target) return false;
    if (std::find(state.expanding.begin(), state.expanding.end(), target) !=
        state.expanding.end())
        return true;
    const Mat3 placed =
        Mat3::concat(m, Mat3::translate(use.attr_number("x", 0), use.attr_number("y", 0)));
    state.expanding.push_back(target);
    if (is_viewport_element(*target)) {
        Mat3 view;
        (void)viewport_matrix(use, *target, view, nullptr, nullptr);
        const Mat3 inner = Mat3::concat(placed, view);
        for (const Node& child : target->children) {
            if (child.is_element()) walk(child, Mat3::concat(inner, local_transform(child)));
        }
    } else {
        walk(*target, Mat3::concat(placed, local_transform(*target)));
    }
    state.expanding.pop_back();
    return true;
}

}  // namespace svgscene
