#pragma once
// The holder of a canvas view's scene-derived caches: the key and the idle-time builder of its
// selection index, the guides layer cache and thresholds, the frame edge index and the
// empty-frame list. One per canvas view, on the UI thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "svgscene/index/frame_edge_index.h"
#include "svgscene/index/guides.h"
#include "svgscene/index/selection_index.h"

namespace svgscene {

class Scene;

// A selection index being built in idle slices, with what it was started for.
struct SelectionIndexBuild {
    SelectionIndex index;
    SelectionIndexWalker walker;
    Scene* scene = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t revision = 0;
};

struct ViewSceneCaches {
    // The view's index when it is current for the key; null otherwise.
    [[nodiscard]] SelectionIndex* current_selection_index(SelectionIndex& index,
                                                          const SceneCacheKey& key) const;
    // Runs build steps until the build completes or the time budget (seconds) is spent; true
    // when a build finished and was moved into `index`.
    bool build_selection_index_slice(SelectionIndex& index, Scene& scene, std::uint64_t generation,
                                     double budget_seconds, std::size_t steps_per_slice);
    // Builds to completion at once.
    void rebuild_selection_index(SelectionIndex& index, Scene& scene, std::uint64_t generation);
    // Carries the caches to generation `new_generation` after a text-only change of the given
    // text elements (text_delta.cpp).
    void advance_after_text_delta(SelectionIndex& index, Scene& scene,
                                  const std::vector<std::uint64_t>& text_ids,
                                  std::uint64_t new_generation);

    Scene* index_scene = nullptr;
    std::uint64_t index_generation = 0;
    bool index_valid = false;
    std::uint64_t index_builds = 0;
    std::unique_ptr<SelectionIndexBuild> builder;
    GuidesLayerCache guides_layer;
    GuideThresholds guide_thresholds;
    FrameEdgeIndex frame_edges;
    EmptyFrameList empty_frames;
};

}  // namespace svgscene
