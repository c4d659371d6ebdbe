#pragma once
// The scene renderer: draws one scene document onto a canvas in render passes, and owns the
// state that lives from pass to pass (per-node caches, the prepared index, recorded text
// pictures, the image cache) with the rules for how much of it an edit drops.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gfx/path.h"
#include "gfx/surface_canvas.h"
#include "render/render_caches.h"
#include "render/render_stats.h"
#include "render/style.h"
#include "svgscene/core/change.h"
#include "svgscene/core/node.h"
#include "svgscene/index/hit_records.h"

namespace svgscene {

struct Ctx;
class PlacedGraphicProvider;

// Decodes encoded image bytes; installed once per process by the host.
using HostRasterDecoder = std::shared_ptr<const gfx::Image> (*)(const std::uint8_t* bytes,
                                                                 std::size_t count);
// Draws laid-out chunks on a canvas and returns the number of glyph runs drawn (the text
// engine's run drawing).
using TextRunsDrawer = std::function<int(gfx::Canvas&, const std::vector<TextChunk>&)>;

class SceneRenderer : public UndoObserver {
public:
    explicit SceneRenderer(const Document* document);
    ~SceneRenderer() override;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void on_applied(const ChangeSet& changes, Direction direction,
                    const std::set<std::uint64_t>& touched) override;
    void invalidate(std::uint64_t node_id);

    // Lets the next incremental pass keep the prepared index and re-measure only the given
    // text elements. Each chain runs from the document root down to a changed text element
    // through svg, g, a or switch elements. False (and nothing adopted) when the index is not
    // valid or any change could reach other elements; the caller then renders in full.
    bool adopt_text_delta(const std::vector<std::vector<const Node*>>& chains);

    RenderStats render(gfx::Canvas* canvas, const Rect* visible,
                       const std::unordered_set<std::uint64_t>* selection, int selection_mode,
                       const std::unordered_map<std::uint64_t, PaintOrderEntry>* order,
                       int range_begin, int range_end, bool incremental);
    RenderStats render_with(gfx::Canvas* canvas, const std::unordered_set<std::uint64_t>* selection,
                            int selection_mode, const Rect* visible,
                            const std::unordered_map<std::uint64_t, PaintOrderEntry>* order,
                            int range_begin, int range_end);
    RenderStats render_simple(gfx::Canvas* canvas, const Rect* visible, bool incremental);
    [[nodiscard]] std::unordered_map<std::uint64_t, PaintOrderEntry> paint_order() const;

    // The node dispatcher; nested drawing calls it for children.
    static void draw_node(Ctx& ctx, const Node& node, const Style& parent_style,
                          const Mat3& parent_world, int use_depth);

    // Confirms or refreshes the image cache entries before a pass (decoding href images whose
    // key changed) and drops the entries of images no longer in the document. Without a GPU
    // nothing is uploaded; image_texture answers the cached image.
    void prime_image_textures(void* gpu_context, bool incremental);
    [[nodiscard]] std::shared_ptr<const gfx::Image> image_texture(std::uint64_t node_id) const;
    std::size_t forget_images_of(const std::string& source);
    std::size_t forget_file_images();
    static void set_host_raster_decoder(HostRasterDecoder decoder);
    [[nodiscard]] static HostRasterDecoder host_raster_decoder();

    // Cache upkeep at the end of a full pass.
    void evict_text_pictures();
    std::size_t trim_image_cache(std::uint64_t stamp_at_pass_start);

    const Document* document;
    std::unordered_map<std::uint64_t, Rect> drawn_bounds;
    std::unique_ptr<std::unordered_map<std::uint64_t, gfx::Path>> path_cache;
    std::unique_ptr<ImageCache> image_cache;
    std::uint64_t image_cache_budget = 536870912;
    std::unique_ptr<std::unordered_map<std::uint64_t, MeshCacheEntry>> mesh_cache;
    std::unique_ptr<std::unordered_map<std::uint64_t, LocalBounds>> bounds_cache;
    std::unique_ptr<PreparedIndex> prepared;
    bool cull_offscreen = true;
    std::string document_folder;
    PlacedGraphicProvider* placed_graphics = nullptr;
    bool show_missing_links = false;
    bool pdf_output = false;
    bool omit_screen_only = false;
    bool overprint_preview = false;
    const std::unordered_map<std::string, ovra::spreadclip::Rect>* spread_clips = nullptr;
    bool highlight_substituted_fonts = false;
    bool highlight_style_overrides = false;
    bool outline_mode = false;
    double outline_width = 1.0;
    bool gpu_mesh = false;
    double pixel_size = 1.0;
    std::int32_t display_mode = 1;
    DisplaySettings display;
    bool honour_object_display = false;
    DisplaySettings display_presets[3];
    std::unordered_set<std::uint64_t> recolour_ids;
    std::function<Argb(Argb)> recolour;
    std::unique_ptr<TextCache> text_cache;
    std::unordered_map<const Node*, std::vector<const Node*>> text_deltas;
    std::int32_t text_delta_count = -1;

private:
    void build_prepared_index(const Node& root);
};

// Draws a text element's chunks through its cache entry: records them into the entry's
// picture once and replays it; without an entry draws them directly. Returns the runs drawn.
int record_text_picture(Ctx& ctx, TextCacheEntry* entry, const std::vector<TextChunk>& chunks,
                        const TextRunsDrawer& draw_runs);

}  // namespace svgscene
