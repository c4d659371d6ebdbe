#pragma once
// Raster page export: one page of a scene drawn into a surface at a resolution, and encoded as
// PNG, JPEG or TIFF with that resolution written into the file; page thumbnails; the renderer
// kept between renders of one document; the file names of multi-page exports.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "io/export/page_svg.h"
#include "render/render_stats.h"
#include "render/scene_renderer.h"

namespace svgexport {

struct RasterOptions {
    double dpi = 150;  // not above 0, or not finite: 150
    bool white_background = true;
    int jpeg_quality = 90;
    bool highlight_substituted_fonts = false;
    std::vector<std::string> item_selfs;  // empty: draw everything
};

// A renderer kept between renders of one document at one resolution. Borrows the document,
// which must outlive it. One thread at a time (its owner serialises).
struct ExportRenderCache {
    ExportRenderCache(const svgscene::Document* document, const std::string& asset_dir);

    const svgscene::Document* document;
    std::string asset_dir;
    std::unique_ptr<svgscene::SceneRenderer> renderer;
    svgscene::RenderStats last_stats;
    int reuse_count = 0;
};

// A renderer over a document for thumbnails, feeding the counts of `graphics` (borrowed).
struct ThumbnailRenderer {
    ThumbnailRenderer(const svgscene::Document* document, const std::string& asset_dir,
                      PlacedGraphics* graphics);

    std::unique_ptr<svgscene::SceneRenderer> renderer;
    PlacedGraphics* graphics = nullptr;
};

// The most bytes one page surface may take (1 GiB: 16384 x 16384 pixels).
inline constexpr double kMaxSurfaceBytes = 1073741824.0;

// Draws the page; null on failure with the message in `error`. The pixel sizes (saturated to
// the int range) and the scale are written as soon as they are known.
[[nodiscard]] std::shared_ptr<gfx::Surface> render_page_raster(
    const svgscene::Document& doc, const PdfPageRect& page, const RasterOptions& options,
    const std::string& asset_dir, int& width_px, int& height_px, double& scale,
    PlacedGraphics* graphics, std::string* error, ExportRenderCache* cache);

[[nodiscard]] bool render_page_png(const svgscene::Document& doc, const PdfPageRect& page,
                                   const RasterOptions& options, const std::string& asset_dir,
                                   std::string& out, int* width_px, int* height_px,
                                   std::string* error, PlacedGraphics* graphics,
                                   ExportRenderCache* cache);
[[nodiscard]] bool render_page_jpeg(const svgscene::Document& doc, const PdfPageRect& page,
                                    const RasterOptions& options, const std::string& asset_dir,
                                    std::string& out, int* width_px, int* height_px,
                                    std::string* error, PlacedGraphics* graphics,
                                    ExportRenderCache* cache);
[[nodiscard]] bool render_page_tiff(const svgscene::Document& doc, const PdfPageRect& page,
                                    const RasterOptions& options, const std::string& asset_dir,
                                    std::string& out, int* width_px, int* height_px,
                                    std::string* error, PlacedGraphics* graphics,
                                    ExportRenderCache* cache);

// The surface as PNG; with dpi above 0 a pHYs chunk carries the resolution.
[[nodiscard]] bool encode_png(const gfx::Surface& surface, std::string& out, std::string* error,
                              double dpi);

[[nodiscard]] bool render_page_thumbnail_png(ThumbnailRenderer& renderer, const PdfPageRect& page,
                                             int long_side, std::string& out, int* width_px,
                                             int* height_px, std::string* error);

[[nodiscard]] std::string page_file_name(const std::string& base, const std::string& extension,
                                         const std::string& page_name, int pad_width);
[[nodiscard]] int numeric_name_width(const std::vector<std::string>& page_names);

}  // namespace svgexport
