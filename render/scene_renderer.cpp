#include "render/scene_renderer.h"

#include <algorithm>
#include <atomic>

#include "render/image_sources.h"
#include "render/placed_graphic_provider.h"
#include "render/render_context.h"

namespace svgscene {
namespace {

std::atomic<HostRasterDecoder> g_host_raster_decoder{nullptr};

// The source key up to the first unit separator (the placement suffix).
std::string source_of(const std::string& key) { return key.substr(0, key.find('\x1F')); }

}  // namespace

SceneRenderer::SceneRenderer(const Document* doc)
    : document(doc),
      path_cache(std::make_unique<std::unordered_map<std::uint64_t, gfx::Path>>()),
      image_cache(std::make_unique<ImageCache>()),
      mesh_cache(std::make_unique<std::unordered_map<std::uint64_t, MeshCacheEntry>>()),
      bounds_cache(std::make_unique<std::unordered_map<std::uint64_t, LocalBounds>>()),
      prepared(std::make_unique<PreparedIndex>()),
      display_presets{{0, 0, 0, 0, 7.0}, {1, 1, 2, 1, 7.0}, {2, 2, 3, 1, 7.0}},
      text_cache(std::make_unique<TextCache>()) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::invalidate(std::uint64_t node_id) {
    prepared->valid = false;
    if (image_cache) ++image_cache->generation;
    text_deltas.clear();
    text_delta_count = -1;
    path_cache->erase(node_id);
    if (image_cache) image_cache->entries.erase(node_id);
    bounds_cache->erase(node_id);
    mesh_cache->clear();
}

void SceneRenderer::on_applied(const ChangeSet&, Direction, const std::set<std::uint64_t>& touched) {
    prepared->valid = false;
    if (image_cache) ++image_cache->generation;
    text_deltas.clear();
    text_delta_count = -1;
    if (!touched.empty()) mesh_cache->clear();
    for (std::uint64_t id : touched) {
        path_cache->erase(id);
        bounds_cache->erase(id);
    }
}

void SceneRenderer::prime_image_textures(void* gpu_context, bool incremental) {
    if (!image_cache) return;
    ImageCache& cache = *image_cache;
    std::int32_t level = raster_scale_level(pixel_size);
    PlacedGraphicProvider* provider = placed_graphics;
    std::uint64_t provider_generation = provider ? provider->generation() : 0;
    if (level != cache.primed_raster_level || provider != cache.primed_provider ||
        provider_generation != cache.primed_provider_generation) {
        ++cache.generation;
        cache.primed_raster_level = level;
        cache.primed_provider = provider;
        cache.primed_provider_generation = provider_generation;
    }
    bool reuse = incremental && prepared->valid;
    if (!reuse) ++cache.generation;
    std::unordered_set<std::uint64_t> visited;
    ImagePriming run;
    run.cache = &cache;
    run.visited = &visited;
    run.reuse = reuse;
    run.generation = cache.generation;
    run.gpu_context = gpu_context;  // no GPU on this platform: nothing is uploaded
    run.pixel_size = pixel_size;
    run.provider = provider;
    run.document_folder = &document_folder;
    if (reuse) {
        for (const Node* image : prepared->images) prime_image_entry(run, *image);
    } else if (document) {
        prime_image_entry(run, document->root);
    }
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        it = visited.count(it->first) ? std::next(it) : cache.entries.erase(it);
    }
}

std::shared_ptr<const gfx::Image> SceneRenderer::image_texture(std::uint64_t node_id) const {
    if (node_id == 0 || !image_cache) return nullptr;
    auto it = image_cache->entries.find(node_id);
    return it == image_cache->entries.end() ? nullptr : it->second.image;
}

std::size_t SceneRenderer::forget_images_of(const std::string& source) {
    if (!image_cache || source.empty()) return 0;
    std::string wanted = source.substr(0, source.find('#'));
    std::size_t erased = 0;
    auto& entries = image_cache->entries;
    for (auto it = entries.begin(); it != entries.end();) {
        std::string key = source_of(it->second.source_key);
        if (key.substr(0, key.find('#')) == wanted) {
            it = entries.erase(it);
            ++erased;
        } else {
            ++it;
        }
    }
    return erased;
}

std::size_t SceneRenderer::forget_file_images() {
    if (!image_cache) return 0;
    std::size_t erased = 0;
    auto& entries = image_cache->entries;
    for (auto it = entries.begin(); it != entries.end();) {
        std::string key = source_of(it->second.source_key);
        bool data_uri = key.size() >= 5 && lower_ascii(key.substr(0, 5)) == "data:";
        if (data_uri) {
            ++it;
        } else {
            it = entries.erase(it);
            ++erased;
        }
    }
    return erased;
}

void SceneRenderer::set_host_raster_decoder(HostRasterDecoder decoder) {
    g_host_raster_decoder.store(decoder);
}

HostRasterDecoder SceneRenderer::host_raster_decoder() { return g_host_raster_decoder.load(); }

void SceneRenderer::evict_text_pictures() {
    if (!text_cache) return;
    std::uint64_t p = text_cache->pass;
    auto& entries = text_cache->entries;
    for (auto it = entries.begin(); it != entries.end();) {
        it = it->second.last_pass + 4 < p ? entries.erase(it) : std::next(it);
    }
}

std::size_t SceneRenderer::trim_image_cache(std::uint64_t stamp_at_pass_start) {
    if (!image_cache || image_cache_budget == 0) return 0;
    auto& entries = image_cache->entries;
    auto bytes_of = [](const ImageCacheEntry& e) -> std::uint64_t {
        return e.image ? std::uint64_t{e.image->width} * e.image->height * 4 : 0;
    };
    std::uint64_t total = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> candidates;
    for (const auto& [id, e] : entries) {
        total += bytes_of(e);
        if (e.stamp <= stamp_at_pass_start) candidates.emplace_back(e.stamp, id);
    }
    if (total <= image_cache_budget || candidates.empty()) return 0;
    std::sort(candidates.begin(), candidates.end());
    std::size_t erased = 0;
    for (const auto& [stamp, id] : candidates) {
        if (total <= image_cache_budget) break;
        total -= bytes_of(entries[id]);
        entries.erase(id);
        ++erased;
    }
    return erased;
}

int record_text_picture(Ctx& ctx, TextCacheEntry* entry, const std::vector<TextChunk>& chunks,
                        const TextRunsDrawer& draw_runs) {
    if (!draw_runs || !ctx.canvas) return 0;
    if (!entry) return draw_runs(*ctx.canvas, chunks);
    if (entry->picture) {
        if (ctx.stats) ++ctx.stats->text_picture_replays;
    } else {
        gfx::PictureRecorder recorder;
        gfx::Canvas* rec = recorder.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9});
        entry->drawn_count = draw_runs(*rec, chunks);
        entry->picture = recorder.finish();
    }
    ctx.canvas->draw_picture(*entry->picture);
    return entry->drawn_count;
}

}  // namespace svgscene
