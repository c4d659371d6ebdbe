#pragma once
// A recorded display list: canvas operations with their device bounds and a cull rectangle.
// Immutable once finished and shared across threads; replayed onto any canvas, where drawing
// operations outside the clip are skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/matrix.h"
#include "gfx/paint.h"
#include "gfx/path.h"
#include "gfx/shader.h"

namespace gfx {

struct TextBlob;
class Canvas;
class Picture;
struct ImageFilter;

struct PictureOp {
    enum class Kind : std::uint8_t {
        save, restore, concat, clip_rect, clip_path, clip_out_path, save_layer, draw_path,
        draw_picture, draw_image, draw_text_blob, save_filter_layer, save_mask_layer,
    };
    Kind kind = Kind::save;
    Matrix matrix;                              // concat
    Rect rect;                                  // clip_rect; for draws: bounds in picture space
    std::shared_ptr<const Path> path;           // clip and draw operations
    std::shared_ptr<const Paint> paint;         // draw_path; save_layer (null: no paint)
    std::shared_ptr<const Picture> picture;     // draw_picture
    bool antialias = true;                      // clips
    std::shared_ptr<const Image> image;         // draw_image: the image, its source rectangle,
    Rect src;                                   // destination in `matrix`-free user space,
    Rect dst;                                   // sampling and opacity
    Sampling sampling = Sampling::nearest;
    double alpha = 1;
    std::shared_ptr<const TextBlob> text_blob;  // draw_text_blob, with its paint
    double x = 0, y = 0;                        // draw_text_blob: the blob's offset
    std::shared_ptr<const ImageFilter> filter;  // save_filter_layer; `rect` is its region
};

class Picture {
public:
    Picture(std::vector<PictureOp> ops, Rect cull);
    const std::vector<PictureOp>& ops() const { return ops_; }
    const Rect& cull() const { return cull_; }
    // Union of the drawing operations' bounds (picture space).
    const Rect& bounds() const { return bounds_; }
    // Number of drawing operations (paths, text blobs and nested pictures).
    [[nodiscard]] std::size_t draw_count() const;

private:
    std::vector<PictureOp> ops_;
    Rect cull_;
    Rect bounds_;
};

// Records a picture: begin hands out a recording canvas, finish returns the picture.
class PictureRecorder {
public:
    PictureRecorder();
    ~PictureRecorder();
    Canvas* begin(const Rect& cull);
    std::shared_ptr<const Picture> finish();

private:
    friend class Canvas;
    std::unique_ptr<Canvas> canvas_;
    std::vector<PictureOp> ops_;
    Rect cull_;
};

}  // namespace gfx
