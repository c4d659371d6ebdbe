#include "io/export/raster_page.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gfx/image_encoder.h"
#include "gfx/surface_canvas.h"
#include "io/effects/pixel_density.h"
#include "io/effects/tiff_encoder.h"

namespace svgexport {
namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::unique_ptr<svgscene::SceneRenderer> make_renderer(const svgscene::Document* doc,
                                                       const std::string& asset_dir) {
    auto renderer = std::make_unique<svgscene::SceneRenderer>(doc);
    renderer->document_folder = asset_dir.empty() ? std::string(".") : asset_dir;
    renderer->omit_screen_only = true;
    return renderer;
}

// max(round(v), 1) with halves away from zero, in double so that no size overflows.
double pixel_side(double v) { return std::max(std::round(v), 1.0); }

int saturated(double v) { return v >= double(INT_MAX) ? INT_MAX : static_cast<int>(v); }

// A surface of that size, or null when a side passes the 32,767 pixels of the raster back-end
// or the pixels pass the memory budget.
std::shared_ptr<gfx::Surface> make_surface(double w, double h) {
    if (!(w <= 32767) || !(h <= 32767) || w * h * 4 > kMaxSurfaceBytes) return nullptr;
    return gfx::Surface::create(static_cast<int>(w), static_cast<int>(h));
}

void prepare_canvas(gfx::Canvas& canvas, const PdfPageRect& page, double scale) {
    canvas.scale(scale, scale);
    canvas.clip_rect(0, 0, page.w, page.h);
    canvas.translate(-page.x, -page.y);
}

void add_counts(PlacedGraphics* graphics, const svgscene::RenderStats& stats) {
    if (!graphics) return;
    graphics->drawn += stats.linked_images;
    graphics->missing += stats.missing_links;
    graphics->from_preview += stats.previews;
}

svgscene::Rect visible_of(const PdfPageRect& page) {
    svgscene::Rect r;
    r.left = page.x;
    r.top = page.y;
    r.right = page.x + page.w;
    r.bottom = page.y + page.h;
    return r;
}

}  // namespace

ExportRenderCache::ExportRenderCache(const svgscene::Document* doc, const std::string& folder)
    : document(doc), asset_dir(folder.empty() ? std::string(".") : folder),
      renderer(make_renderer(doc, asset_dir)) {}

ThumbnailRenderer::ThumbnailRenderer(const svgscene::Document* doc, const std::string& folder,
                                     PlacedGraphics* placed)
    : renderer(make_renderer(doc, folder)), graphics(placed) {
    if (graphics) renderer->placed_graphics = graphics->provider;
}

std::shared_ptr<gfx::Surface> render_page_raster(const svgscene::Document& doc,
                                                 const PdfPageRect& page,
                                                 const RasterOptions& options,
                                                 const std::string& asset_dir, int& width_px,
                                                 int& height_px, double& scale,
                                                 PlacedGraphics* graphics, std::string* error,
                                                 ExportRenderCache* cache) {
    if (!(page.w > 0) || !(page.h > 0)) {
        fail(error, "the page has a non-positive size");
        return nullptr;
    }
    const double dpi = std::isfinite(options.dpi) && options.dpi > 0 ? options.dpi : 150;
    scale = dpi / 72;
    const double w = pixel_side(scale * page.w), h = pixel_side(scale * page.h);
    width_px = saturated(w);
    height_px = saturated(h);
    std::shared_ptr<gfx::Surface> surface = make_surface(w, h);
    if (!surface) {
        fail(error, "SkSurfaces::Raster failed");
        return nullptr;
    }
    surface->clear(options.white_background ? 0xFFFFFFFFu : 0x00000000u);
    gfx::Canvas canvas(*surface);
    prepare_canvas(canvas, page, scale);

    const std::string folder = asset_dir.empty() ? std::string(".") : asset_dir;
    const bool reuse = cache != nullptr && cache->document == &doc && cache->asset_dir == folder &&
                       options.item_selfs.empty();
    std::unique_ptr<svgscene::SceneRenderer> own;
    svgscene::SceneRenderer* renderer = nullptr;
    if (reuse) {
        renderer = cache->renderer.get();
    } else {
        own = make_renderer(&doc, folder);
        renderer = own.get();
    }
    renderer->highlight_substituted_fonts = options.highlight_substituted_fonts;
    renderer->placed_graphics = graphics ? graphics->provider : nullptr;

    const svgscene::Rect visible = visible_of(page);
    const auto outside = nodes_outside_items(doc, options.item_selfs);
    svgscene::RenderStats stats =
        outside.empty()
            ? renderer->render_simple(&canvas, &visible, reuse)
            : renderer->render_with(&canvas, &outside, 1, &visible, nullptr, 0, 0);
    if (reuse) {
        cache->last_stats = stats;
        ++cache->reuse_count;
    }
    add_counts(graphics, stats);
    return surface;
}

bool encode_png(const gfx::Surface& surface, std::string& out, std::string* error, double dpi) {
    std::optional<std::vector<std::uint8_t>> bytes = surface.encode_png();
    if (!bytes) return fail(error, "PNG encode failed");
    if (bytes->empty()) return fail(error, "PNG encode produced no bytes");
    std::string data(bytes->begin(), bytes->end());
    if (!set_png_density(data, dpi))
        return fail(error, "the encoded PNG carries no IHDR to write the resolution after");
    out = std::move(data);
    return true;
}

namespace {

// A rendered page on its way to an encoder.
struct Rendered {
    std::shared_ptr<gfx::Surface> surface;
    int w = 0;
    int h = 0;
    double scale = 0;

    // The sizes are reported only once the file is encoded.
    bool done(int* width_px, int* height_px) const {
        if (width_px) *width_px = w;
        if (height_px) *height_px = h;
        return true;
    }
};

Rendered render_for_encoding(const svgscene::Document& doc, const PdfPageRect& page,
                             const RasterOptions& options, const std::string& asset_dir,
                             std::string* error, PlacedGraphics* graphics, ExportRenderCache* cache) {
    Rendered r;
    r.surface = render_page_raster(doc, page, options, asset_dir, r.w, r.h, r.scale, graphics, error, cache);
    return r;
}

}  // namespace

bool render_page_png(const svgscene::Document& doc, const PdfPageRect& page,
                     const RasterOptions& options, const std::string& asset_dir, std::string& out,
                     int* width_px, int* height_px, std::string* error, PlacedGraphics* graphics,
                     ExportRenderCache* cache) {
    const Rendered r = render_for_encoding(doc, page, options, asset_dir, error, graphics, cache);
    if (!r.surface || !encode_png(*r.surface, out, error, r.scale * 72)) return false;
    return r.done(width_px, height_px);
}

bool render_page_jpeg(const svgscene::Document& doc, const PdfPageRect& page,
                      const RasterOptions& options, const std::string& asset_dir, std::string& out,
                      int* width_px, int* height_px, std::string* error, PlacedGraphics* graphics,
                      ExportRenderCache* cache) {
    RasterOptions opaque = options;
    opaque.white_background = true;  // JPEG has no transparency
    const Rendered r = render_for_encoding(doc, page, opaque, asset_dir, error, graphics, cache);
    if (!r.surface) return false;
    const std::vector<std::uint8_t> rgba = r.surface->read_rgba();
    if (rgba.empty()) return fail(error, "peekPixels failed");
    const int quality = std::clamp(options.jpeg_quality, 1, 100);
    std::vector<std::uint8_t> bytes;
    if (!gfx::encode_jpeg(rgba.data(), std::uint32_t(r.w), std::uint32_t(r.h), quality, &bytes))
        return fail(error, "JPEG encode failed");
    if (bytes.empty()) return fail(error, "JPEG encode produced no bytes");
    std::string data(bytes.begin(), bytes.end());
    if (!set_jfif_density(data, r.scale * 72))
        return fail(error, "the encoded JPEG carries no JFIF header to write the density into");
    out = std::move(data);
    return r.done(width_px, height_px);
}

bool render_page_tiff(const svgscene::Document& doc, const PdfPageRect& page,
                      const RasterOptions& options, const std::string& asset_dir, std::string& out,
                      int* width_px, int* height_px, std::string* error, PlacedGraphics* graphics,
                      ExportRenderCache* cache) {
    const Rendered r = render_for_encoding(doc, page, options, asset_dir, error, graphics, cache);
    if (!r.surface) return false;
    const std::vector<std::uint8_t> rgba = r.surface->read_rgba();
    if (rgba.size() != std::size_t(r.w) * std::size_t(r.h) * 4) return fail(error, "readPixels failed");
    std::string message;
    if (!encode_tiff(rgba.data(), r.w, r.h, std::size_t(r.w) * 4, r.scale * 72, out, &message))
        return fail(error, "TIFF encode failed: " + message);
    return r.done(width_px, height_px);
}

bool render_page_thumbnail_png(ThumbnailRenderer& thumbnail, const PdfPageRect& page,
                               int long_side, std::string& out, int* width_px, int* height_px,
                               std::string* error) {
    if (!(page.w > 0) || !(page.h > 0)) return fail(error, "the page has a non-positive size");
    const int side = std::clamp(long_side, 16, 512);
    const double scale = side / std::max(page.w, page.h);
    const double w = pixel_side(scale * page.w), h = pixel_side(scale * page.h);
    std::shared_ptr<gfx::Surface> surface = make_surface(w, h);
    if (!surface) return fail(error, "SkSurfaces::Raster failed");
    surface->clear(0xFFFFFFFFu);
    gfx::Canvas canvas(*surface);
    prepare_canvas(canvas, page, scale);
    const svgscene::Rect visible = visible_of(page);
    const svgscene::RenderStats stats = thumbnail.renderer->render_simple(&canvas, &visible, true);
    add_counts(thumbnail.graphics, stats);
    if (!encode_png(*surface, out, error, 0)) return false;
    if (width_px) *width_px = static_cast<int>(w);
    if (height_px) *height_px = static_cast<int>(h);
    return true;
}

std::string page_file_name(const std::string& base, const std::string& extension,
                           const std::string& page_name, int pad_width) {
    const std::string suffix = extension.empty() ? std::string() : "." + extension;
    if (page_name.empty()) return base + suffix;
    std::string name = page_name;
    const bool digits = std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && pad_width > 0 && name.size() < std::size_t(pad_width))
        name.insert(0, std::size_t(pad_width) - name.size(), '0');
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':') c = '-';
    return base + "_" + name + suffix;
}

int numeric_name_width(const std::vector<std::string>& page_names) {
    int width = 0;
    for (const std::string& name : page_names) {
        if (name.empty()) continue;
        if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        width = std::max(width, static_cast<int>(name.size()));
    }
    return width;
}

}  // namespace svgexport
