// The render pass: prepared index, pass context, the node dispatcher and paint order.
#include <algorithm>

#include "render/ancestor_index.h"
#include "render/cull_bounds.h"
#include "render/group_compositing.h"
#include "render/render_context.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/index/hit_leaf_geometry.h"

namespace svgscene {
namespace {

// Local names of elements that draw nothing themselves and are not entered.
bool is_nothing_name(const std::string& name) {
    static const char* const names[] = {
        "tspan", "symbol", "marker", "mask", "style", "title", "desc", "metadata", "rdf",
        "namedview", "script", "font-face", "svgtestcase", "testdescription", "passcriteria",
        "operatorscript", "flowroot", "work", "format", "type"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return name == n; });
}

// Viewport size of the root: its viewBox's width and height, else its width and height.
void viewport_size(const Node& root, double& w, double& h) {
    std::vector<double> vb = read_number_list(root.attr("viewBox"));
    if (vb.size() == 4) {
        w = vb[2];
        h = vb[3];
    } else {
        w = node_width_or(root, 0);
        h = node_height_or(root, 0);
    }
}

}  // namespace

bool node_displayed(const Node& node) {
    StyleDeclarations decl = parse_style_declarations(node.attr("style"));
    auto it = decl.find("display");
    if (it != decl.end()) return lower_ascii(it->second) != "none";
    return node.attr("display") != "none";
}

const Node* Ctx::node_by_id(const std::string& id) const {
    if (id.empty() || !ids) return nullptr;
    auto it = ids->ids.find(id);
    return it == ids->ids.end() ? nullptr : it->second;
}

DepthScope::DepthScope(Ctx& ctx) : guard_(ctx.guard) {
    if (!guard_) return;
    if (guard_->depth >= DrawGuard::kMaxDepth) {
        ok_ = false;
        ++guard_->skipped;
        if (ctx.stats) ctx.stats->note(kNoteTooDeep);
        guard_ = nullptr;
        return;
    }
    ++guard_->depth;
}

bool spend_instance_budget(Ctx& ctx, std::int64_t units) {
    DrawGuard* g = ctx.guard;
    if (!g) return true;
    if (g->instance_budget >= units) {
        g->instance_budget -= units;
        return true;
    }
    g->instance_budget = 0;
    if (!g->budget_noted) {
        g->budget_noted = true;
        if (ctx.stats) ctx.stats->note(kNoteInstanceBudget);
    }
    return false;
}

Ctx Ctx::instance_copy() const {
    Ctx copy = *this;
    copy.drawn_bounds = nullptr;
    copy.selection = nullptr;
    copy.selection_mode = 0;
    copy.order = nullptr;
    return copy;
}

DepthScope::~DepthScope() {
    if (guard_) --guard_->depth;
}

void SceneRenderer::build_prepared_index(const Node& root) {
    PreparedIndex& p = *prepared;
    p.ids.ids.clear();
    p.ids.clip_rules.clear();
    p.ids.clip_rules_filled = false;
    p.images.clear();
    p.text_ids.clear();
    p.texts_with_dependents.clear();
    struct Item {
        const Node* node;
        std::uint64_t text;  // node id of the enclosing text element, 0 outside
        bool inside_text;
    };
    std::vector<Item> work{{&root, 0, false}};
    while (!work.empty()) {
        Item it = work.back();
        work.pop_back();
        const Node& n = *it.node;
        if (n.element_kind == ElementKind::image && n.nid != 0) {
            p.images.push_back(&n);
            if (it.inside_text) p.texts_with_dependents.insert(it.text);
        }
        std::size_t first = work.size();
        for (const Node& child : n.children) {
            if (!child.is_element()) continue;
            std::string id = child.attr("id");
            Item next{&child, it.text, it.inside_text};
            if (it.inside_text) {
                if (!id.empty()) p.texts_with_dependents.insert(it.text);
            } else if (is_text_element(child)) {
                p.text_ids[child.nid] = id;
                next.text = child.nid;
                next.inside_text = true;
            }
            if (!id.empty()) p.ids.ids.emplace(id, &child);
            work.push_back(next);
        }
        // Visit the children in document order: images stay in document order.
        std::reverse(work.begin() + static_cast<std::ptrdiff_t>(first), work.end());
    }
}

RenderStats SceneRenderer::render(gfx::Canvas* canvas, const Rect* visible,
                                  const std::unordered_set<std::uint64_t>* selection,
                                  int selection_mode,
                                  const std::unordered_map<std::uint64_t, PaintOrderEntry>* order,
                                  int range_begin, int range_end, bool incremental) {
    RenderStats stats;
    const Node* root = document ? findSvgRoot(document->root) : nullptr;
    if (!canvas || !root) {
        text_deltas.clear();
        text_delta_count = -1;
        return stats;
    }
    incremental = incremental && prepared->valid;
    if (incremental) {
        if (pixel_size > prepared->built_pixel_size || outline_mode != prepared->built_outline_mode ||
            (outline_mode && outline_width > prepared->built_outline_width)) {
            prepared->cull_bounds.clear();
            prepared->built_pixel_size = pixel_size;
            prepared->built_outline_width = outline_width;
            prepared->built_outline_mode = outline_mode;
        }
    } else {
        if (image_cache) ++image_cache->generation;
        build_prepared_index(document->root);
        prepared->cull_bounds.clear();
        prepared->built_pixel_size = pixel_size;
        prepared->built_outline_width = outline_width;
        prepared->built_outline_mode = outline_mode;
    }
    prepared->valid = false;
    bool full = selection_mode == 0 && order == nullptr;
    if (full) drawn_bounds.clear();
    std::uint64_t stamp = image_cache ? image_cache->use_stamp : 0;

    DrawGuard guard;
    Ctx ctx;
    ctx.canvas = canvas;
    ctx.stats = &stats;
    ctx.ids = &prepared->ids;
    ctx.drawn_bounds = full ? &drawn_bounds : nullptr;
    ctx.path_cache = path_cache.get();
    ctx.image_cache = image_cache.get();
    ctx.mesh_cache = mesh_cache.get();
    ctx.document_folder = &document_folder;
    ctx.placed_graphics = placed_graphics;
    ctx.show_missing_links = show_missing_links;
    ctx.text_cache = text_cache.get();
    ctx.pdf_output = pdf_output;
    ctx.highlight_substituted_fonts = highlight_substituted_fonts;
    ctx.highlight_style_overrides = highlight_style_overrides;
    ctx.omit_screen_only = omit_screen_only;
    ctx.overprint_preview = overprint_preview;
    ctx.spread_clips = spread_clips;
    ctx.outline_mode = outline_mode;
    ctx.outline_width = outline_width;
    ctx.pixel_size = pixel_size;
    ctx.gpu_mesh = gpu_mesh;
    ctx.display_mode = display_mode;
    ctx.display = display;
    ctx.honour_object_display = honour_object_display;
    ctx.display_presets = display_presets;
    ctx.selection = selection;
    ctx.selection_mode = selection_mode;
    ctx.order = order;
    ctx.range_begin = range_begin;
    ctx.range_end = range_end;
    if (!recolour_ids.empty() && recolour) {
        ctx.recolour_ids = &recolour_ids;
        ctx.recolour = &recolour;
    }
    ctx.incremental = incremental;
    ctx.bounds_cache = bounds_cache.get();
    ctx.document = document;
    ctx.guard = &guard;
    AncestorIndex ancestors;
    if (document) ancestors.root = &document->root;
    if (incremental && !text_deltas.empty()) ancestors.memo = &text_deltas;
    ctx.ancestors = &ancestors;
    if (full && text_cache) ++text_cache->pass;
    stats.text_delta_count = incremental ? text_delta_count : -1;
    viewport_size(*root, ctx.viewport_width, ctx.viewport_height);

    int saves = canvas->save_count();
    canvas->save();
    if (visible && visible->left <= visible->right && visible->top <= visible->bottom) {
        canvas->clip_rect(visible->left, visible->top, visible->right, visible->bottom);
        if (cull_offscreen) {
            ctx.visible = visible;
            ctx.cull_bounds = &prepared->cull_bounds;
        }
    }
    Mat3 root_matrix = local_transform(*root);
    if (!root_matrix.is_identity()) canvas->concat(to_gfx_matrix(root_matrix));
    Style root_style;
    cascade_style(root_style, Style{}, *root);
    for (const Node& child : root->children) {
        if (child.is_element()) draw_node(ctx, child, root_style, root_matrix, 0);
    }
    canvas->restore_to_count(saves);

    if (full && text_cache) {
        evict_text_pictures();
        stats.text_cache_size = static_cast<std::int64_t>(text_cache->entries.size());
    }
    stats.greek_max = ctx.greek_max;
    stats.greek_min_drawn = ctx.greek_min_drawn;
    if (full) {
        trim_image_cache(stamp);
        prepared->valid = true;
    }
    text_deltas.clear();
    text_delta_count = -1;
    return stats;
}

RenderStats SceneRenderer::render_with(gfx::Canvas* canvas,
                                       const std::unordered_set<std::uint64_t>* selection,
                                       int selection_mode, const Rect* visible,
                                       const std::unordered_map<std::uint64_t, PaintOrderEntry>* order,
                                       int range_begin, int range_end) {
    return render(canvas, visible, selection, selection_mode, order, range_begin, range_end, false);
}

RenderStats SceneRenderer::render_simple(gfx::Canvas* canvas, const Rect* visible,
                                         bool incremental) {
    return render(canvas, visible, nullptr, 0, nullptr, 0, 0, incremental);
}

void SceneRenderer::draw_node(Ctx& ctx, const Node& node, const Style& parent_style,
                              const Mat3& parent_world, int use_depth) {
    if (!node.is_element()) return;
    if (ctx.visible && ctx.cull && ctx.cull_bounds) {
        // World boxes come from the cull-bounds table, computed on first need.
        const CullBounds cb =
            subtree_cull_bounds(ctx, node, Mat3::concat(parent_world, local_transform(node)));
        if (cb.valid) {
            const Rect& b = cb.box;
            const Rect& v = *ctx.visible;
            if (b.is_empty() || b.right < v.left || b.left > v.right || b.bottom < v.top ||
                b.top > v.bottom) {
                if (ctx.stats) ++ctx.stats->culled;
                return;
            }
        }
    }
    DepthScope depth(ctx);
    if (!depth.ok()) return;
    if (ctx.stats) ++ctx.stats->visited;
    const std::uint64_t saved_hash = ctx.ancestry_hash;
    ctx.ancestry_hash = node_hash(ctx.ancestry_hash, node);
    struct Restore {
        Ctx& c;
        std::uint64_t hash;
        DisplaySettings display;
        bool recolouring, cull;
        double min_outset;
        ~Restore() {
            c.ancestry_hash = hash;
            c.display = display;
            c.recolouring = recolouring;
            c.cull = cull;
            c.min_outset = min_outset;
        }
    } restore{ctx, saved_hash, ctx.display, ctx.recolouring, ctx.cull, ctx.min_outset};

    if (!node_displayed(node)) return;
    std::string id = node.attr("id");
    if (id == "ovra_guides_layer" || node.find_attr("data-ovra-guides-layer")) return;
    if (ctx.omit_screen_only && node.find_attr("data-ovra-screen-only")) return;
    if (is_non_rendering_kind(node.element_kind)) return;
    if (ctx.cull && may_paint_outside_bounds(node)) ctx.cull = false;
    Mat3 local = local_transform(node);
    Mat3 world = Mat3::concat(parent_world, local);
    ctx.min_outset = std::max(ctx.min_outset, halo_extent(node, world));
    if (ctx.order) {
        auto it = ctx.order->find(node.nid);
        if (it != ctx.order->end() &&
            (ctx.range_begin >= it->second.end || it->second.order >= ctx.range_end)) {
            return;
        }
    }
    if (ctx.selection_mode != 0 && ctx.selection) {
        bool selected = ctx.selection->count(node.nid) != 0;
        if (ctx.selection_mode == 1 && selected) return;
        if (ctx.selection_mode == 2) {
            if (selected) {
                ctx.selection_mode = 0;
                draw_node(ctx, node, parent_style, parent_world, use_depth);
                ctx.selection_mode = 2;
                return;
            }
            ElementKind k = node.element_kind;
            if (is_shape_kind(k) || k == ElementKind::text || k == ElementKind::image ||
                k == ElementKind::use) {
                return;
            }
        }
    }
    if (!ctx.recolouring && node.nid != 0 && ctx.recolour_ids && ctx.recolour_ids->count(node.nid)) {
        ctx.recolouring = true;
    }
    if (ctx.honour_object_display && ctx.display_presets) {
        const std::string mode = node.attr("data-idml-display");
        int preset = mode == "Optimized" ? 0 : mode == "Typical" ? 1 : mode == "HighQuality" ? 2 : -1;
        if (preset >= 0) {
            const DisplaySettings& p = ctx.display_presets[preset];
            ctx.display.raster = p.raster;
            ctx.display.vector = p.vector;
            ctx.display.transparency = p.transparency;
            ctx.display.antialias = p.antialias;
        }
    }

    gfx::Canvas& canvas = *ctx.canvas;
    int saves = canvas.save_count();
    canvas.save();
    if (ctx.spread_clips && !ctx.spread_clips->empty()) {
        std::string spread = node.attr("data-idml-spread");
        if (const ovra::spreadclip::Rect* r = spread_clip_for(*ctx.spread_clips, spread)) {
            canvas.clip_rect(r->x, r->y, r->x + r->width, r->y + r->height);
        }
    }
    if (!local.is_identity()) canvas.concat(to_gfx_matrix(local));
    gfx::BlendMode blend;
    if (!ctx.outline_mode && ctx.display.transparency != 0 && node_blend_mode(node, blend)) {
        gfx::Paint paint;
        paint.blend = blend;
        canvas.save_layer(&paint);
    }

    Style style;
    ElementKind kind = node.element_kind;
    std::string name = lower_ascii(std::string(local_name(node.name)));
    if (kind == ElementKind::other) {
        if (name == "a" || name == "switch") kind = ElementKind::g;
        else if (name == "text") kind = ElementKind::text;
    }
    if (is_shape_kind(kind)) {
        ctx.draw_shape(node, cascade_style(style, parent_style, node), world);
        canvas.restore_to_count(saves);
        return;
    }
    switch (kind) {
        case ElementKind::svg: {
            cascade_style(style, parent_style, node);
            double x = node_x_or(node, 0), y = node_y_or(node, 0);
            double w = node_width_or(node, 0), h = node_height_or(node, 0);
            if (w > 0 && h > 0) canvas.clip_rect(x, y, x + w, y + h);
            Mat3 box;
            if (!view_box_matrix(node.attr("viewBox"), node.attr("preserveAspectRatio"), w, h, box)) {
                box = Mat3{};
            }
            Mat3 viewport = Mat3::concat(Mat3::translate(x, y), box);
            if (!viewport.is_identity()) canvas.concat(to_gfx_matrix(viewport));
            ctx.draw_group(node, style, Mat3::concat(world, viewport), use_depth);
            break;
        }
        case ElementKind::g: ctx.draw_group(node, cascade_style(style, parent_style, node), world, use_depth); break;
        case ElementKind::text: ctx.draw_text_element(node, parent_style, world); break;
        case ElementKind::image: ctx.draw_image(node, parent_style, world); break;
        case ElementKind::use: ctx.draw_use(node, parent_style, world, use_depth); break;
        case ElementKind::tspan:
        case ElementKind::meshgradient:
        case ElementKind::meshrow:
        case ElementKind::meshpatch: break;
        default:
            if (name == "textpath" || name == "tref") {
                if (ctx.stats) ctx.stats->note("text-advanced");
            } else if (!is_nothing_name(name)) {
                ctx.draw_group(node, cascade_style(style, parent_style, node), world, use_depth);
            }
            break;
    }
    canvas.restore_to_count(saves);
}

std::unordered_map<std::uint64_t, PaintOrderEntry> SceneRenderer::paint_order() const {
    std::unordered_map<std::uint64_t, PaintOrderEntry> map;
    const Node* root = document ? findSvgRoot(document->root) : nullptr;
    if (!root) return map;
    std::int32_t n = 0;
    auto enters = [](const Node& e) {
        if (e.element_kind == ElementKind::svg || e.element_kind == ElementKind::g) return true;
        if (e.element_kind != ElementKind::other) return false;
        std::string name = lower_ascii(std::string(local_name(e.name)));
        return !is_nothing_name(name) && name != "text" && name != "textpath" && name != "tref";
    };
    struct Frame {
        const Node* node;
        std::int32_t order;
        std::size_t next;
    };
    std::vector<Frame> stack;
    auto visit = [&](const Node& e) {
        stack.push_back({&e, n++, enters(e) ? 0 : e.children.size()});
    };
    for (const Node& child : root->children) {
        if (!child.is_element()) continue;
        visit(child);
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.node->children.size()) {
                const Node& c = f.node->children[f.next++];
                if (c.is_element()) visit(c);
                continue;
            }
            if (f.node->nid != 0) map[f.node->nid] = PaintOrderEntry{f.order, n};
            stack.pop_back();
        }
    }
    return map;
}

}  // namespace svgscene
