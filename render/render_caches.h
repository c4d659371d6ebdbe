#pragma once
// The state a scene renderer keeps from pass to pass: display settings, the image and text
// caches, the prepared index of the document and the per-node entries later drawing fills.

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gfx/image.h"
#include "gfx/picture.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "text/shaping/text_chunk.h"

namespace svgscene {

class PlacedGraphicProvider;

// The id index of a pass: element id → element, through which references resolve.
using ClipDefIndex = ElementIndex;

struct DisplaySettings {
    std::int32_t raster = 1;        // 0 grey out, 1 proxy, 2 high resolution
    std::int32_t vector = 1;        // same scale
    std::int32_t transparency = 3;  // 0 off, 1 low, 2 medium, 3 high
    std::int32_t antialias = 1;
    double greek_below = 0.0;
};

struct ImageCacheEntry {
    std::string source_key;  // the image reference; 0x1F separates a placement suffix
    std::shared_ptr<const gfx::Image> image;
    std::uint64_t stamp = 0;       // use stamp of the last use
    std::uint64_t generation = 0;  // generation it was validated in
};

struct ImageCache {
    std::unordered_map<std::uint64_t, ImageCacheEntry> entries;
    std::uint64_t use_stamp = 0;
    std::uint64_t generation = 1;
    std::int32_t primed_raster_level = INT_MIN;
    PlacedGraphicProvider* primed_provider = nullptr;
    std::uint64_t primed_provider_generation = 0;
};

struct TextCacheEntry {
    std::string signature;
    std::uint64_t last_pass = 0;
    std::vector<TextChunk> chunks;
    std::shared_ptr<const gfx::Picture> picture;
    std::int32_t drawn_count = 0;
};

struct TextCache {
    std::unordered_map<std::string, TextCacheEntry> entries;
    std::uint64_t pass = 0;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
};

// A rasterised mesh gradient (filled by mesh drawing).
struct MeshCacheEntry {
    std::shared_ptr<const gfx::Image> image;
    Rect box;
};

// The local box of an element (filled by local-bounds drawing).
struct LocalBounds {
    bool valid = false;  // false: unknown (paints outside its geometry, or no box)
    Rect box;
    bool is_text = false;
    std::uint64_t signature = 0;  // a text element's subtree signature, 0 otherwise
};

// A world box for culling; `valid` false means unknown (nothing is culled by it).
struct CullBounds {
    bool valid = false;
    Rect box;
};

struct PreparedIndex {
    bool valid = false;
    ClipDefIndex ids;
    std::vector<const Node*> images;
    std::unordered_map<std::uint64_t, std::string> text_ids;
    std::unordered_set<std::uint64_t> texts_with_dependents;
    std::unordered_map<std::uint64_t, CullBounds> cull_bounds;
    double built_pixel_size = 0;
    double built_outline_width = 0;
    bool built_outline_mode = false;
};

}  // namespace svgscene
