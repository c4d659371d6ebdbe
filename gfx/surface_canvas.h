#pragma once
// Drawing onto a raster surface: state stack, translate and scale, rectangle clips, filled
// rectangles, stroked lines and rectangles, and shaped text. The canvas of chrome drawing
// (rulers) and of thumbnails.

#include <cstdint>
#include <string>

#include "gfx/surface.h"

typedef struct _cairo cairo_t;

namespace gfx {

class TextFace;

enum class Antialias { none, on };

// Borrows the surface, which must outlive the canvas. Same thread as the surface.
class Canvas {
public:
    explicit Canvas(Surface& surface);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void save();
    void restore();
    void translate(double dx, double dy);
    // Ignored when a factor is zero or not finite (it would break the drawing state for good).
    void scale(double sx, double sy);
    // Intersects the clip with a rectangle given by its corners (pixel-exact, no antialiasing).
    void clip_rect(double left, double top, double right, double bottom);

    void fill_rect(double left, double top, double right, double bottom, std::uint32_t argb);
    void stroke_line(double x0, double y0, double x1, double y1, std::uint32_t argb, double width,
                     Antialias antialias);
    void stroke_rect(double left, double top, double right, double bottom, std::uint32_t argb,
                     double width, Antialias antialias);
    // Shapes UTF-8 text with the face and draws it with its baseline origin at (x, y).
    void draw_text(const std::string& utf8, double x, double y, const TextFace& face, double size,
                   std::uint32_t argb);

    cairo_t* cairo() const { return cr_; }

private:
    cairo_t* cr_ = nullptr;
};

}  // namespace gfx
