// WebP decoding over libwebp: still images directly, animations through the animation decoder
// (frame 0 only, composed on the canvas).
#include "gfx/image_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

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

    bool decode_rgba(std::uint32_t, std::uint32_t, RgbaImage* out, std::string* error) override {
        if (!allocate_rgba(width_, height_, out, error)) return false;
        const std::size_t stride = static_cast<std::size_t>(width_) * 4;
        if (!animated_) {
            if (!WebPDecodeRGBAInto(data_, size_, out->pixels.data(), out->pixels.size(),
                                    static_cast<int>(stride))) {
                if (error) *error = "the WebP data is damaged or truncated";
                return false;
            }
            return true;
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
        if (ok) std::memcpy(out->pixels.data(), frame, out->pixels.size());
        if (anim) WebPAnimDecoderDelete(anim);
        if (!ok && error) *error = "the WebP animation is damaged or truncated";
        return ok;
    }

private:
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
