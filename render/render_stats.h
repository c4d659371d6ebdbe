#pragma once
// What one render pass counted and noted, returned to its caller; and the paint-order entries
// that let a caller draw a range of the document.

#include <cstdint>
#include <map>
#include <string>

namespace svgscene {

struct RenderStats {
    std::int32_t visited = 0;
    std::int32_t culled = 0;
    std::int32_t cull_bounds_computed = 0;
    std::int32_t shapes = 0;
    std::int32_t images = 0;
    std::int32_t texts = 0;
    std::int32_t groups = 0;
    std::int32_t uses = 0;
    std::int32_t clips = 0;
    std::int32_t gradients = 0;
    std::int32_t patterns = 0;
    std::int32_t meshes = 0;
    std::int32_t markers = 0;
    std::int32_t filters = 0;
    std::int32_t masks = 0;
    std::int32_t aligned_strokes = 0;
    std::int32_t non_scaling_strokes = 0;
    std::int32_t placed_unavailable = 0;
    std::int32_t linked_images = 0;
    std::int32_t previews = 0;
    std::int32_t placed_requests = 0;
    std::int32_t missing_links = 0;
    std::int32_t opacity_layers = 0;
    std::int32_t text_cache_hits = 0;
    std::int32_t text_picture_replays = 0;
    std::int32_t text_cache_misses = 0;
    std::int32_t text_delta_count = -1;
    std::int64_t text_cache_size = 0;
    std::int32_t greeked_chunks = 0;
    double greek_max = 0;
    double greek_min_drawn = 0;
    std::int32_t notes_total = 0;
    std::map<std::string, std::int32_t> notes;

    void note(const std::string& text) {
        ++notes[text];
        ++notes_total;
    }
};

struct PaintOrderEntry {
    std::int32_t order = 0;  // position in a pre-order count of the elements under the root
    std::int32_t end = 0;    // the count after the element's last descendant
};

}  // namespace svgscene
