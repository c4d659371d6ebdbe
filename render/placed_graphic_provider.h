#pragma once
// Where the renderer obtains placed graphics (linked PDF, vector and raster files): the host
// implements this interface and hands it to the renderers it makes.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/image.h"

namespace svgscene {

class PlacedGraphicProvider {
public:
    virtual ~PlacedGraphicProvider() = default;
    // 1 for vector content (PDF, PostScript, Illustrator, SVG), 0 otherwise.
    virtual int classify_link(const std::string& link) = 0;
    // The link's pixels for a scale in device pixels per scene unit; null when unreadable.
    virtual std::shared_ptr<const gfx::Image> raster_for_link(const std::string& link,
                                                              double scale) = 0;
    virtual bool link_missing(const std::string& link) = 0;
    // Text that changes whenever the host's rasterisation options for the link change.
    virtual std::string render_stamp(const std::string& link) = 0;
    // Incremented whenever the host sets its rasterisation options.
    virtual std::uint64_t generation() = 0;
    virtual std::shared_ptr<const gfx::Image> separation_raster(const std::string& link,
                                                                double scale,
                                                                const std::string& separation) = 0;
};

}  // namespace svgscene
