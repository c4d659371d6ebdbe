#pragma once
// What every page exporter starts from: the page rectangle in the scene's coordinates and the
// placed-graphics hand-off with its counts; the page SVG exporter, which cuts one page out of a
// projected scene as a standalone SVG file; and the rule that keeps only selected page items.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "gfx/image.h"
#include "render/placed_graphic_provider.h"
#include "svgscene/core/node.h"

namespace svgexport {

// One page to export, in points in the scene root's user space (y down). The SVG and raster
// exporters read x, y, w and h only.
struct PdfPageRect {
    double x = 0, y = 0, w = 0, h = 0;
    double trimX = 0, trimY = 0, trimW = 0, trimH = 0;
    double bleedX = 0, bleedY = 0, bleedW = 0, bleedH = 0;
    double slugX = 0, slugY = 0, slugW = 0, slugH = 0;
    bool markCrop = false, markBleed = false, markRegistration = false, markColorBars = false,
         markPageInfo = false;
    double markWeight = 0.25;
    double markOffset = 6.0;
    std::string markPageInfoText;
};

// Owned by the caller; renderers only add to the counts.
struct PlacedGraphics {
    svgscene::PlacedGraphicProvider* provider = nullptr;  // may be null
    int drawn = 0;
    int missing = 0;
    int from_preview = 0;
};

// Writes the page as SVG text into `out` (untouched on failure, with the message in `error`).
// `page_self` empty keeps every spread; `item_selfs` empty keeps every item; `doc` is only read.
[[nodiscard]] bool build_page_svg(const svgscene::Document& doc, const PdfPageRect& page,
                                  const std::string& page_self, std::string& out,
                                  std::string* error, PlacedGraphics* graphics,
                                  const std::vector<std::string>& item_selfs);

// The node ids to leave out when only the items with these Selfs are exported: every item-
// bearing element that neither is one of them nor holds one. Empty for an empty list.
[[nodiscard]] std::unordered_set<std::uint64_t> nodes_outside_items(
    const svgscene::Document& doc, const std::vector<std::string>& item_selfs);

// A double printf-formatted with "%.5g" in the C locale.
[[nodiscard]] std::string format_dimension(double value);

// The image as a "data:" URI: JPEG (quality 90) when every pixel is opaque, else PNG.
[[nodiscard]] bool image_data_uri(const gfx::Image& image, std::string& out);

}  // namespace svgexport
