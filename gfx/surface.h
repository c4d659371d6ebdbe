#pragma once
// A raster surface in the native 32-bit premultiplied ARGB format (Cairo image surface), with
// pixel access and PNG encoding through libpng. Used for chrome drawing and thumbnails.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Owns its pixels. Any thread, one at a time.
class Surface {
public:
    // Null when the size is not positive, beyond 32767 a side, or the pixels cannot be had.
    static std::unique_ptr<Surface> create(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Fills every pixel with an (unpremultiplied) ARGB colour.
    void clear(std::uint32_t argb);
    // The pixel at (x, y) as premultiplied ARGB; 0 outside the surface.
    std::uint32_t pixel(int x, int y) const;
    // The pixels as a PNG file (8-bit RGBA, unpremultiplied, all row filters, zlib level 6);
    // empty when encoding fails.
    std::optional<std::vector<std::uint8_t>> encode_png() const;
    // The pixels as 8-bit RGBA, unpremultiplied, rows of width * 4 bytes top to bottom.
    [[nodiscard]] std::vector<std::uint8_t> read_rgba() const;

    cairo_surface_t* cairo_surface() const { return surface_; }

private:
    Surface() = default;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace gfx
