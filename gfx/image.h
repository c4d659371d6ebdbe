#pragma once
// A decoded raster ready for drawing, shared by the caches that hold it: premultiplied ARGB32
// pixels, rows top to bottom. Its pixels do not change once it is shared; the canvas keeps with
// it the one resampled copy its last cubic draw needed.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace gfx {

struct Image;

// The resampled copy kept with an image (shared by copies of the image, which share pixels).
struct ImageScaleMemo {
    std::mutex mutex;
    std::shared_ptr<const Image> copy;
};

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, width × height
    std::shared_ptr<ImageScaleMemo> memo = std::make_shared<ImageScaleMemo>();
};

}  // namespace gfx
