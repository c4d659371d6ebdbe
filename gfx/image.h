#pragma once
// A decoded raster ready for drawing, shared by the caches that hold it: premultiplied ARGB32
// pixels, rows top to bottom.

#include <cstdint>
#include <vector>

namespace gfx {

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, width × height
};

}  // namespace gfx
