#pragma once
// The one drawing canvas of the program: a state stack with matrices, clips and layers over a
// Cairo context on a raster surface, or the recording form that builds a picture. Chrome
// (rulers), thumbnails and the scene renderer draw through it. Cairo never sees a singular or
// non-finite matrix, a non-finite coordinate, a dash it would refuse or a coordinate beyond its
// fixed-point range: such input draws nothing (or is clipped in double precision first).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/matrix.h"
#include "gfx/paint.h"
#include "gfx/path.h"
#include "gfx/shader.h"
#include "gfx/surface.h"

typedef struct _cairo cairo_t;

namespace gfx {

class TextFace;
struct TextBlob;
class Picture;
class PictureRecorder;
struct PictureOp;
struct ImageFilter;

enum class Antialias { none, on };

// Borrows the surface (or recorder), which must outlive the canvas. One thread at a time.
class Canvas {
public:
    explicit Canvas(Surface& surface);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void save();
    // Closes the newest save or layer; ignored when nothing is open.
    void restore();
    // Restores until `count` saves stay open.
    void restore_to_count(int count);
    [[nodiscard]] int save_count() const { return static_cast<int>(stack_.size()) - 1; }

    void translate(double dx, double dy);
    // Ignored when a factor is zero or not finite (it would break the drawing state for good).
    void scale(double sx, double sy);
    // Multiplies the matrix by m (m applies first). A result that is singular or not finite
    // makes the canvas draw nothing until the matching restore.
    void concat(const Matrix& m);
    // Rotates by degrees (from the x axis towards the y axis) about (px, py).
    void rotate(double degrees, double px, double py);
    [[nodiscard]] const Matrix& matrix() const { return top().ctm; }
    // True while a singular or non-finite matrix is in force.
    [[nodiscard]] bool drawing_suspended() const { return top().dead; }

    // Intersects the clip with a rectangle given by its corners (pixel-exact, no antialiasing).
    void clip_rect(double left, double top, double right, double bottom);
    void clip_path(const Path& path, bool antialias);
    // Removes the path's inside from what is drawn until the matching restore (a difference
    // clip). Needs an open save.
    void clip_out_path(const Path& path, bool antialias);
    // Device-space box of the clip.
    [[nodiscard]] Rect device_clip_bounds() const { return top().clip; }

    // A layer as large as the clip; the matching restore composites it with the paint's alpha
    // and blend mode (no paint: plain source-over). Past the open-layer pixel budget the
    // content draws without its layer.
    void save_layer(const Paint* paint);
    void save_layer_alpha(double alpha);
    void set_layer_budget(std::uint64_t pixels) { layer_budget_ = pixels; }

    // Effect layers (canvas_effects.cpp). A filter layer is an offscreen image in device space
    // over the user-space `region`, limited to the clip grown by the filter's reach, so that
    // content just outside the clip still feeds a blur or an offset; the matching restore runs
    // the filter on it and composites the result. Past the layer budget the content draws
    // unfiltered.
    void save_filter_layer(std::shared_ptr<const ImageFilter> filter, const Rect& region);
    // A layer whose matching restore turns its content's luminance (of the unpremultiplied
    // colour, 0 where transparent) into coverage and keeps the enclosing layer only there.
    void save_luminance_mask_layer();

    void draw_path(const Path& path, const Paint& paint);
    // Replays a recorded picture under the current matrix and clip.
    void draw_picture(const Picture& picture);
    // Draws the `src` rectangle of the image (image pixels) into `dst` (user space), sampled
    // as asked, with an opacity; nothing outside `dst` is touched (the source edges are padded,
    // never blended with neighbouring pixels). Cubic sampling draws a resampled copy kept with
    // the image for its device size.
    void draw_image(const std::shared_ptr<const Image>& image, const Rect& src, const Rect& dst,
                    Sampling sampling, double alpha);

    void fill_rect(double left, double top, double right, double bottom, std::uint32_t argb);
    // A rectangle with a paint (fill or stroke); nothing when it is empty or not finite.
    void draw_rect(double left, double top, double right, double bottom, const Paint& paint);
    // The blob's glyph runs offset by (x, y), filled or stroked with the paint. Recorded into
    // pictures. On vector targets a fill keeps the text of runs that carry it (clusters, so PDF
    // text stays selectable); raster targets fill the glyph outlines so that glyph origins keep
    // their fractions of a pixel.
    void draw_text_blob(const std::shared_ptr<const TextBlob>& blob, double x, double y,
                        const Paint& paint);
    void stroke_line(double x0, double y0, double x1, double y1, std::uint32_t argb, double width,
                     Antialias antialias);
    void stroke_rect(double left, double top, double right, double bottom, std::uint32_t argb,
                     double width, Antialias antialias);
    // Shapes UTF-8 text with the face and draws it with its baseline origin at (x, y). A
    // recording canvas (and a layer being recorded) keeps it as a glyph run.
    void draw_text(const std::string& utf8, double x, double y, const TextFace& face, double size,
                   std::uint32_t argb);

    // False once the underlying Cairo context has gone into an error state.
    [[nodiscard]] bool status_ok() const;
    [[nodiscard]] bool recording() const { return recorder_ != nullptr; }
    // Null for a recording canvas.
    cairo_t* cairo() const { return cr_; }

private:
    friend class PictureRecorder;
    explicit Canvas(PictureRecorder& recorder, const Rect& cull);

    enum class Kind : std::uint8_t {
        base, plain, layer, skipped_layer, deferred_layer, filter_layer, mask_layer,
    };
    struct Punch {
        Path device_path;
        bool antialias = true;
    };
    struct State {
        Matrix ctm;
        bool dead = false;
        Rect clip;  // device space
        Kind kind = Kind::base;
        double layer_alpha = 1;
        BlendMode layer_blend = BlendMode::src_over;
        std::uint64_t layer_pixels = 0;
        std::vector<Punch> punches;  // difference clips opened in this state
        std::shared_ptr<PictureRecorder> deferred;  // a layer's content being recorded
        // Filter layers: the context drawn on before the layer, the filter, the layer's
        // device rectangle and the matrix the filter's user units map through.
        cairo_t* outer_cr = nullptr;
        std::shared_ptr<const ImageFilter> filter;
        Rect layer_device;
        Matrix filter_ctm;
        Matrix filter_remainder;  // layer space to the outer device space
    };
    const State& top() const { return stack_.back(); }
    State& top() { return stack_.back(); }
    void record(PictureOp op);
    void record_clip(int kind, const Path& path, bool antialias);
    void push_layer(double alpha, BlendMode blend);
    void close_punches(State& state);
    void composite_layer(const State& state);
    void composite_deferred(const State& state, const Picture& picture);
    void composite_filter_layer(State& state);
    void composite_mask_layer();
    bool direct() const { return cr_ && !recorder_; }
    void sync_matrix();
    bool device_path(const Path& path, const Rect& keep, bool for_stroke, Path& out) const;
    void emit_path(const Path& device) const;
    void replay(const Picture& picture);
    void draw_blob_as_paths(const TextBlob& blob, double x, double y, const Paint& paint);
    bool draw_blob_as_text(const TextBlob& blob, double x, double y, const Paint& paint);

    cairo_t* cr_ = nullptr;
    PictureRecorder* recorder_ = nullptr;
    std::vector<State> stack_;
    std::uint64_t layer_budget_ = std::uint64_t{1} << 28;
    std::uint64_t open_layer_pixels_ = 0;
};

}  // namespace gfx
