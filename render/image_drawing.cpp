// Drawing image elements (placement, sampling, opacity, the clip scope and the cache lookup),
// and the grey, outline and missing-link boxes that stand in for placed graphics.
#include <cmath>

#include "render/group_compositing.h"
#include "render/image_sources.h"
#include "render/masks.h"
#include "render/placed_graphic_provider.h"
#include "render/render_context.h"
#include "render/render_helpers.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {
namespace {

constexpr std::uint32_t kGrey = 0xFFBFBFBFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

void fill(gfx::Canvas& c, const gfx::Path& path, bool antialias) {
    gfx::Paint paint;
    paint.argb = kGrey;
    paint.antialias = antialias;
    c.draw_path(path, paint);
}

// The outline-mode box: black outline and both diagonals of the bounds.
void outline_and_cross(gfx::Canvas& c, const gfx::Path& outline, const Rect& r, double width) {
    gfx::Paint black;
    black.argb = kBlack;
    black.style = gfx::PaintStyle::stroke;
    black.stroke_width = width;
    c.draw_path(outline, black);
    gfx::Path cross;
    cross.move_to(r.left, r.top);
    cross.line_to(r.right, r.bottom);
    cross.move_to(r.right, r.top);
    cross.line_to(r.left, r.bottom);
    c.draw_path(cross, black);
}

void count_drawn(RenderStats* stats, bool placed, bool preview) {
    if (!stats) return;
    ++stats->images;
    if (placed) ++stats->linked_images;
    if (placed && preview) ++stats->previews;
}

}  // namespace

std::shared_ptr<const gfx::Image> Ctx::image_for_node(const Node& node) {
    std::string link;
    std::string key = image_source_key(node, pixel_size, placed_graphics, link);
    bool placed = !link.empty();
    if (key.empty() || (placed && !placed_graphics)) return nullptr;
    const std::string folder = document_folder ? *document_folder : std::string();
    if (image_cache && node.nid != 0) {
        auto it = image_cache->entries.find(node.nid);
        if (it != image_cache->entries.end() && it->second.source_key == key) {
            it->second.stamp = ++image_cache->use_stamp;
            return it->second.image;
        }
        auto image = fetch_node_image(*this, node, key, link, folder);
        if (!image && placed && placed_graphics->link_missing(link)) {
            if (stats) ++stats->missing_links;
            image_cache->entries.erase(node.nid);
            return nullptr;
        }
        ImageCacheEntry entry;
        entry.source_key = key;
        entry.image = image;
        entry.stamp = ++image_cache->use_stamp;
        image_cache->entries[node.nid] = std::move(entry);
        return image;
    }
    auto image = fetch_node_image(*this, node, key, link, folder);
    if (!image && placed && stats && placed_graphics->link_missing(link)) ++stats->missing_links;
    return image;
}

void Ctx::draw_image(const Node& node, const Style& parent_style, const Mat3& matrix) {
    Style style;
    cascade_style(style, parent_style, node);
    double x = node.attr_number("x", 0), y = node.attr_number("y", 0);
    double w = node.attr_number("width", 0), h = node.attr_number("height", 0);
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
    Rect box{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    if (drawn_bounds && node.nid != 0) {
        Rect world = map_rect(box, matrix);
        double o = std::max(ink_halo(node) * std::sqrt(std::fabs(matrix.det())), min_outset);
        if (o > 0 && !world.is_empty()) {
            world.left -= o;
            world.top -= o;
            world.right += o;
            world.bottom += o;
        }
        (*drawn_bounds)[node.nid] = world;
    }
    if (!style.visible || !(w > 0) || !(h > 0)) return;
    std::string link_attr = node.attr("data-idml-link");
    bool placed = node.href().empty() && !link_attr.empty();
    bool preview = placed && !node.attr("data-idml-preview").empty();
    gfx::Canvas& c = *canvas;
    if (!outline_mode && placed && placed_graphic_greyed_out(link_attr)) {
        if (!box.is_empty()) fill(c, rect_gfx_path(box), display.antialias != 0);
        count_drawn(stats, placed, preview);
        return;
    }
    std::shared_ptr<const gfx::Image> image = image_for_node(node);
    if (!image || image->width == 0 || image->height == 0) {
        if (placed) {
            if (stats) ++stats->placed_unavailable;
            if (show_missing_links) draw_missing_image_box(box);
        } else if (stats) {
            stats->note("image-unresolved");
        }
        return;
    }
    double iw = image->width, ih = image->height;
    AspectRatio ar = parse_preserve_aspect_ratio(node.attr("preserveAspectRatio"));
    double sx = w / iw, sy = h / ih;
    if (!ar.none) sx = sy = ar.slice ? std::max(sx, sy) : std::min(sx, sy);
    float left = static_cast<float>(x + (w - sx * iw) * ar.align_x);
    float top = static_cast<float>(y + (h - sy * ih) * ar.align_y);
    gfx::Rect dst{left, top, left + static_cast<float>(sx * iw), top + static_cast<float>(sy * ih)};
    bool filtered = !outline_mode && apply_filter(node, box);
    int before_clip = c.save_count();
    bool clipped = apply_clip_path(node);
    if (outline_mode) {
        Rect r{dst.left, dst.top, dst.right, dst.bottom};
        gfx::Path outline = rect_gfx_path(r);
        fill(c, outline, true);
        outline_and_cross(c, outline, r, outline_width);
        if (clipped) c.restore_to_count(before_clip);
        count_drawn(stats, placed, preview);
        return;
    }
    MaskRecord mask = resolve_mask(*this, node, box);
    Rect mapped = map_rect(Rect{dst.left, dst.top, dst.right, dst.bottom}, matrix);
    double W = mapped.is_empty() ? 0 : mapped.width(), H = mapped.is_empty() ? 0 : mapped.height();
    double p = pixel_size > 0 ? pixel_size : 1;
    bool magnified = W / iw / p > 1 || H / ih / p > 1;
    gfx::Sampling sampling = !magnified && display.raster == 2 ? gfx::Sampling::cubic
                                                                : gfx::Sampling::nearest;
    double opacity = node_opacity(node);
    double alpha = display.transparency != 0 && !knockout_punch && opacity < 1 ? opacity : 1;
    c.draw_image(image, gfx::Rect{0, 0, iw, ih}, dst, sampling, alpha);
    apply_mask(*this, mask);
    if (clipped) c.restore_to_count(before_clip);
    if (filtered) c.restore();
    count_drawn(stats, placed, preview);
}

namespace {

// The placeholder outline of a placed-graphic group and its bounds; false when empty.
bool frame_outline(Ctx& ctx, const Node& group, gfx::Path& outline, Rect& bounds) {
    if (ctx.resolve_clip_path(group, outline)) {
        gfx::Rect b = outline.bounds();
        bounds = Rect{b.left, b.top, b.right, b.bottom};
        return !b.is_empty();
    }
    bounds = Rect{};
    subtree_ink_bounds(group, Mat3{}, bounds, 0, ctx.document);
    if (bounds.is_empty()) return false;
    outline = rect_gfx_path(bounds);
    return true;
}

void count_frame(Ctx& ctx, const Node& group, const Rect& bounds, const Mat3& matrix) {
    Rect world = map_rect(bounds, matrix);
    for (const Node& child : group.children) {
        if (!child.is_element() || child.element_kind != ElementKind::image) continue;
        if (ctx.stats) {
            ++ctx.stats->images;
            if (!child.attr("data-idml-link").empty()) ++ctx.stats->linked_images;
        }
        if (ctx.drawn_bounds && child.nid != 0) (*ctx.drawn_bounds)[child.nid] = world;
    }
    if (ctx.stats) ++ctx.stats->groups;
}

}  // namespace

void Ctx::draw_frame_placeholder(const Node& group, const Mat3& matrix) {
    gfx::Path outline;
    Rect bounds;
    if (!frame_outline(*this, group, outline, bounds)) return;
    fill(*canvas, outline, display.antialias != 0);
    count_frame(*this, group, bounds, matrix);
}

void Ctx::draw_frame_outline_box(const Node& group, const Mat3& matrix) {
    gfx::Path outline;
    Rect bounds;
    if (!frame_outline(*this, group, outline, bounds)) return;
    fill(*canvas, outline, true);
    outline_and_cross(*canvas, outline, bounds, outline_width);
    count_frame(*this, group, bounds, matrix);
}

}  // namespace svgscene
