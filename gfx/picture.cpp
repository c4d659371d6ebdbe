#include "gfx/picture.h"

#include "gfx/surface_canvas.h"

namespace gfx {

Picture::Picture(std::vector<PictureOp> ops, Rect cull) : ops_(std::move(ops)), cull_(cull) {
    for (const PictureOp& op : ops_) {
        if (op.kind == PictureOp::Kind::draw_path || op.kind == PictureOp::Kind::draw_picture ||
            op.kind == PictureOp::Kind::draw_image || op.kind == PictureOp::Kind::draw_text_blob) {
            bounds_.unite(op.rect);
        }
        // A filter moves content by an amount the picture does not know: its bounds are open.
        if (op.kind == PictureOp::Kind::save_filter_layer) {
            bounds_.unite(Rect{-1e9, -1e9, 1e9, 1e9});
        }
    }
}

std::size_t Picture::draw_count() const {
    std::size_t n = 0;
    for (const PictureOp& op : ops_) {
        if (op.kind == PictureOp::Kind::draw_path || op.kind == PictureOp::Kind::draw_picture ||
            op.kind == PictureOp::Kind::draw_image || op.kind == PictureOp::Kind::draw_text_blob) {
            ++n;
        }
    }
    return n;
}

PictureRecorder::PictureRecorder() = default;
PictureRecorder::~PictureRecorder() = default;

Canvas* PictureRecorder::begin(const Rect& cull) {
    ops_.clear();
    cull_ = cull;
    canvas_.reset(new Canvas(*this, cull));
    return canvas_.get();
}

std::shared_ptr<const Picture> PictureRecorder::finish() {
    if (!canvas_) return nullptr;
    // Close what the recording left open so that every replay is balanced.
    canvas_->restore_to_count(0);
    canvas_.reset();
    return std::make_shared<const Picture>(std::move(ops_), cull_);
}

}  // namespace gfx
