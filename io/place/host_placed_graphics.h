#pragma once
// The least placed-graphics provider, as the command-line render needs it until placing
// graphics is built: raster links (files and "data:" previews) decoded no larger than the
// render's pixel size; PDF, Illustrator, EPS and SVG content classed as vector and not drawn
// yet (reported missing). Also the host raster decoder the renderer falls back on.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "render/placed_graphic_provider.h"

namespace qv {

// Any thread: the decoded images are memoised under a mutex. Owns its memo only.
class HostPlacedGraphics : public svgscene::PlacedGraphicProvider {
public:
    // `pixel_limit`: the render's "--size" (16..8192), bounding the longer side of every decoded
    // image; 0 (size missing or out of range) uses kDefaultPixelLimit.
    explicit HostPlacedGraphics(int pixel_limit);

    static constexpr int kDefaultPixelLimit = 4096;
    // No linked file larger than this is read.
    static constexpr std::uint64_t kMaxLinkBytes = std::uint64_t{256} << 20;

    int classify_link(const std::string& link) override;
    std::shared_ptr<const gfx::Image> raster_for_link(const std::string& link,
                                                      double scale) override;
    bool link_missing(const std::string& link) override;
    std::string render_stamp(const std::string&) override { return {}; }
    std::uint64_t generation() override { return 0; }
    std::shared_ptr<const gfx::Image> separation_raster(const std::string&, double,
                                                        const std::string&) override {
        return nullptr;
    }

    [[nodiscard]] int pixel_limit() const { return pixel_limit_; }

private:
    int pixel_limit_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const gfx::Image>> memo_;
};

// The link without its "#page=" fragment: the file or data the key names.
[[nodiscard]] std::string link_target_of(const std::string& link_key);

// Decodes encoded image bytes of any format the gfx decoders read (TIFF and Photoshop
// included), at full size within the decoders' pixel limit; null when they do not decode.
[[nodiscard]] std::shared_ptr<const gfx::Image> decode_host_raster(const std::uint8_t* bytes,
                                                                   std::size_t count);
// The same, bounding the longer side by `max_side` (0: no bound).
[[nodiscard]] std::shared_ptr<const gfx::Image> decode_raster_bytes(const std::uint8_t* bytes,
                                                                    std::size_t count,
                                                                    int max_side);

}  // namespace qv
