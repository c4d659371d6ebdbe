#pragma once
// The per-pass drawing context every drawing routine of the renderer receives, and the one
// pass-wide guard that bounds how deep drawing may nest.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "gfx/path.h"
#include "gfx/surface_canvas.h"
#include "render/render_caches.h"
#include "render/render_stats.h"
#include "render/style.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"
#include "svgscene/index/hit_records.h"

namespace svgscene {

class PlacedGraphicProvider;
struct MarkerVertex;

// Drawing nests once per group level and again through every later re-entry (use, markers,
// patterns, masks). The limit keeps the deepest nesting within the smallest thread stack the
// renderer runs on (1 MiB worker threads, a few KiB per level); deeper content is skipped with
// a note. Shared by every copy of a pass context.
//
// Depth alone does not bound instances: a group holding two uses of itself draws 2^32 of them,
// and markers and pattern tiles restart their use depth. Every instance (use content, marker,
// pattern tile) and every shape drawn inside one spends the pass-wide instance budget; past it
// no further instance content is drawn and the pass notes it once. A marker or pattern already
// being drawn is not entered again.
struct DrawGuard {
    static constexpr std::int32_t kMaxDepth = 256;
    static constexpr std::int64_t kInstanceBudget = 100'000;
    std::int32_t depth = 0;
    std::int32_t skipped = 0;
    std::int64_t instance_budget = kInstanceBudget;
    bool budget_noted = false;
    std::int32_t inside_instance = 0;
    std::unordered_set<const Node*> active_markers;
    std::unordered_set<const Node*> active_patterns;
};

// Note texts for content skipped below the nesting limit and past the instance budget.
inline const char* const kNoteTooDeep = "nesting-too-deep";
inline const char* const kNoteInstanceBudget = "instance-budget-exceeded";

struct Ctx {
    gfx::Canvas* canvas = nullptr;
    RenderStats* stats = nullptr;
    ClipDefIndex* ids = nullptr;
    std::unordered_map<std::uint64_t, Rect>* drawn_bounds = nullptr;
    std::unordered_map<std::uint64_t, gfx::Path>* path_cache = nullptr;
    ImageCache* image_cache = nullptr;
    std::unordered_map<std::uint64_t, MeshCacheEntry>* mesh_cache = nullptr;
    const std::string* document_folder = nullptr;
    PlacedGraphicProvider* placed_graphics = nullptr;
    bool show_missing_links = false;
    TextCache* text_cache = nullptr;
    std::uint64_t ancestry_hash = 0x14650FB0739D0383ull;
    double viewport_width = 0;
    double viewport_height = 0;
    bool pdf_output = false;
    bool highlight_substituted_fonts = false;
    bool highlight_style_overrides = false;
    bool omit_screen_only = false;
    bool overprint_preview = false;
    const std::unordered_map<std::string, ovra::spreadclip::Rect>* spread_clips = nullptr;
    double min_outset = 0;
    bool outline_mode = false;
    double outline_width = 1.0;
    double pixel_size = 1.0;
    double stroke_factor = 1.0;
    bool gpu_mesh = false;
    std::int32_t display_mode = 1;
    DisplaySettings display;
    bool honour_object_display = false;
    const DisplaySettings* display_presets = nullptr;  // three
    double greek_max = 0;
    double greek_min_drawn = 0;
    const std::unordered_set<std::uint64_t>* selection = nullptr;
    std::int32_t selection_mode = 0;  // 0 none, 1 exclude, 2 only
    const std::unordered_map<std::uint64_t, PaintOrderEntry>* order = nullptr;
    std::int32_t range_begin = 0;
    std::int32_t range_end = 0;
    std::unordered_set<const Node*> active_masks;
    const Rect* paint_box = nullptr;
    const std::unordered_set<std::uint64_t>* recolour_ids = nullptr;
    std::function<Argb(Argb)>* recolour = nullptr;
    bool recolouring = false;
    bool knockout_punch = false;
    void* text_collector = nullptr;
    const Rect* visible = nullptr;
    bool incremental = false;
    std::unordered_map<std::uint64_t, LocalBounds>* bounds_cache = nullptr;
    std::unordered_map<std::uint64_t, CullBounds>* cull_bounds = nullptr;
    bool cull = true;
    const Document* document = nullptr;
    void* ancestors = nullptr;  // the per-pass parent index of text drawing
    DrawGuard* guard = nullptr;

    [[nodiscard]] const Node* node_by_id(const std::string& id) const;

    // Shapes (shape_drawing.cpp).
    void draw_shape(const Node& node, const Style& style, const Mat3& matrix);
    const gfx::Path& shape_gfx_path(const Node& node, const Path& outline);
    [[nodiscard]] double non_scaling_factor(const Mat3& matrix) const;
    [[nodiscard]] double stroke_outset(const Node& node, const Mat3& matrix) const;

    // Groups and compositing (group_compositing.cpp).
    void draw_group(const Node& node, const Style& style, const Mat3& matrix, int depth);
    bool paint_blend_mode(const Node& node, bool is_fill, gfx::BlendMode& mode) const;
    [[nodiscard]] bool placed_graphic_greyed_out(const std::string& link) const;
    bool resolve_clip_path(const Node& node, gfx::Path& out) const;
    bool apply_clip_path(const Node& node);
    void draw_missing_image_box(const Rect& rect);

    // Images and placed-graphic placeholders (image_drawing.cpp).
    void draw_image(const Node& node, const Style& parent_style, const Mat3& matrix);
    std::shared_ptr<const gfx::Image> image_for_node(const Node& node);
    void draw_frame_placeholder(const Node& group, const Mat3& matrix);
    void draw_frame_outline_box(const Node& group, const Mat3& matrix);

    // Use and symbol instances (use_instances.cpp).
    void draw_use(const Node& node, const Style& parent_style, const Mat3& matrix, int use_depth);

    // Markers (markers.cpp).
    void draw_markers(const Style& style, const Path& outline);
    [[nodiscard]] const Node* find_marker(const std::string& id) const;
    // False when nothing was drawn (no size, already being drawn, budget spent).
    bool draw_marker(const Node& marker, const MarkerVertex& vertex, double angle,
                     double stroke_width);

    // A copy of this context for content drawn again elsewhere (markers, pattern tiles): no
    // world boxes, no selection or paint-order filters.
    [[nodiscard]] Ctx instance_copy() const;

    // The element's box in its own coordinates, through the bounds cache (local_bounds.cpp).
    [[nodiscard]] LocalBounds node_local_bounds(const Node& node);

    // Text elements (text_drawing.cpp).
    void draw_text_element(const Node& node, const Style& parent_style, const Mat3& matrix);

    // Mesh gradients (mesh_raster.cpp): paints the mesh over `box` inside `clip` at `opacity`;
    // false (noted) when it cannot be drawn.
    bool draw_mesh_gradient(const Node& mesh, const Rect& box, const gfx::Path& clip,
                            double opacity);

    // Filter effects (filter_effects.cpp): true when a filter layer was pushed; the caller
    // restores once after drawing the content.
    bool apply_filter(const Node& node, const Rect& local_bounds);
};

// Spends `units` of the pass's instance budget; false (noted once per pass) when it is spent.
bool spend_instance_budget(Ctx& ctx, std::int64_t units);

// Marks content drawn inside an instance for the duration of a scope (shapes drawn there spend
// the budget too).
class InstanceScope {
public:
    explicit InstanceScope(Ctx& ctx) : guard_(ctx.guard) {
        if (guard_) ++guard_->inside_instance;
    }
    ~InstanceScope() {
        if (guard_) --guard_->inside_instance;
    }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

private:
    DrawGuard* guard_;
};

// Opens one nesting level on the pass guard; `ok()` is false (and the skip noted once per
// skipped subtree) when the limit is reached. Closes the level on destruction.
class DepthScope {
public:
    explicit DepthScope(Ctx& ctx);
    ~DepthScope();
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    [[nodiscard]] bool ok() const { return ok_; }

private:
    DrawGuard* guard_;
    bool ok_ = true;
};

}  // namespace svgscene
