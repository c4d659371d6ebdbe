// WebP decoding over libwebp: still images directly, scaled by libwebp while decoding;
// animations through the animation decoder (frame 0 only, composed on the canvas, which is held
// at full size within the decode limit) and then the scaler.
#include "gfx/image_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "gfx/image_row_scaler.h"

namespace gfx {
namespace {

class WebpDecoder final : public ImageDecoder {
public:
    WebpDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        WebPBitstreamFeatures features{};
        if (WebPGetFeatures(data_, size_, &features) != VP8_STATUS_OK) return false;
        has_alpha_ = features.has_alpha != 0;
        animated_ = features.has_animation != 0;
        width_ = static_cast<std::uint32_t>(features.width);
        height_ = static_cast<std::uint32_t>(features.height);
        frames_ = 1;
        WebPData wd{data_, size_};
        if (WebPDemuxer* demux = WebPDemux(&wd)) {
            std::uint32_t n = WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT);
            if (n > 0) frames_ = n;
            width_ = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
            height_ = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
            WebPChunkIterator it{};
            if (WebPDemuxGetChunk(demux, "ICCP", 1, &it)) {
                icc_.assign(it.chunk.bytes, it.chunk.bytes + it.chunk.size);
                WebPDemuxReleaseChunkIterator(&it);
            }
            WebPDemuxDelete(demux);
        }
        return width_ > 0 && height_ > 0;
    }

    ImageContainer container() const override { return ImageContainer::webp; }
    std::uint32_t frame_count() const override { return frames_; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override {
        return {has_alpha_, 8, ImageColorModel::rgb};
    }
    std::vector<std::uint8_t> icc_profile() const override { return icc_; }

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        if (width == 0) width = width_;
        if (height == 0) height = height_;
        if (animated_) return decode_animation(width, height, out, error);
        if (!allocate_rgba(width, height, out, error)) return false;
        // libwebp scales while it decodes (area averaging when shrinking), so a large picture
        // is never held at full size.
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) return false;
        if (width != width_ || height != height_) {
            config.options.use_scaling = 1;
            config.options.scaled_width = static_cast<int>(width);
            config.options.scaled_height = static_cast<int>(height);
        }
        config.output.colorspace = MODE_RGBA;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = out->pixels.data();
        config.output.u.RGBA.stride = static_cast<int>(width * 4);
        config.output.u.RGBA.size = out->pixels.size();
        const bool ok = WebPDecode(data_, size_, &config) == VP8_STATUS_OK;
        WebPFreeDecBuffer(&config.output);
        if (!ok && error) *error = "the WebP data is damaged or truncated";
        return ok;
    }

private:
    // Frame 0 of an animation is composed on the whole canvas by libwebp; its rows then go
    // through the scaler.
    bool decode_animation(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                          std::string* error) {
        if (!decode_size_allowed(width_, height_)) {
            if (error) *error = "the image is too large to decode";
            return false;
        }
        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options)) return false;
        options.color_mode = MODE_RGBA;
        options.use_threads = 0;
        WebPData wd{data_, size_};
        WebPAnimDecoder* anim = WebPAnimDecoderNew(&wd, &options);
        std::uint8_t* frame = nullptr;
        int timestamp = 0;
        bool ok = anim && WebPAnimDecoderGetNext(anim, &frame, &timestamp) && frame;
        RgbaRowScaler scaler;
        ok = ok && scaler.start(width_, height_, width, height, out, error);
        for (std::uint32_t y = 0; ok && y < height_; ++y)
            scaler.put(frame + static_cast<std::size_t>(y) * width_ * 4);
        if (anim) WebPAnimDecoderDelete(anim);
        if (!ok && error && error->empty()) *error = "the WebP animation is damaged or truncated";
        return ok;
    }

    std::uint32_t width_ = 0, height_ = 0, frames_ = 0;
    bool has_alpha_ = false, animated_ = false;
    std::vector<std::uint8_t> icc_;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_webp_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<WebpDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
