#include "svgscene/index/selection_index_caches.h"

#include <chrono>
#include <limits>

#include "svgscene/core/scene.h"

namespace svgscene {

SelectionIndex* ViewSceneCaches::current_selection_index(SelectionIndex& index,
                                                         const SceneCacheKey& key) const {
    if (!key.scene || !key.usable || !index_valid || key.scene != index_scene ||
        key.generation != index_generation)
        return nullptr;
    return &index;
}

bool ViewSceneCaches::build_selection_index_slice(SelectionIndex& index, Scene& scene,
                                                  std::uint64_t generation, double budget_seconds,
                                                  std::size_t steps_per_slice) {
    if (builder && (builder->scene != &scene || builder->generation != generation ||
                    builder->revision != scene.revision))
        builder.reset();
    if (!builder) {
        builder = std::make_unique<SelectionIndexBuild>();
        builder->scene = &scene;
        builder->generation = generation;
        builder->revision = scene.revision;
        builder->walker.bind(builder->index, scene.document.root);
    }
    const auto start = std::chrono::steady_clock::now();
    while (!builder->walker.step(steps_per_slice)) {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= budget_seconds) return false;
    }
    index = std::move(builder->index);
    builder.reset();
    index_scene = &scene;
    index_generation = generation;
    index_valid = true;
    ++index_builds;
    return true;
}

void ViewSceneCaches::rebuild_selection_index(SelectionIndex& index, Scene& scene,
                                              std::uint64_t generation) {
    builder.reset();
    SelectionIndexWalker walker;
    walker.bind(index, scene.document.root);
    while (!walker.step(std::numeric_limits<std::size_t>::max())) {
    }
    index_scene = &scene;
    index_generation = generation;
    index_valid = true;
    ++index_builds;
}

}  // namespace svgscene
