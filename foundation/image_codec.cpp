// Image decoding and encoding services over the graphics layer's codecs.
#include "foundation/image_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "foundation/image_facts.h"
#include "foundation/image_metadata.h"
#include "foundation/image_transform.h"
#include "gfx/image_encoder.h"

namespace qv {
namespace {

int orientation_of(const gfx::ImageDecoder& decoder) {
    const ImageMetadataReader reader{decoder.container(), decoder.data(), decoder.size()};
    std::optional<double> v = image_metadata_number(reader, "/ifd/{ushort=274}");
    if (!v) v = image_metadata_number(reader, "/app1/ifd/{ushort=274}");
    if (!v) return 1;
    return (*v >= 1 && *v <= 8) ? static_cast<int>(*v) : 1;
}

// The size frame 0 is scaled to: the longer side at most `max_side`, the shorter at least 1.
void target_size(std::uint32_t w, std::uint32_t h, int max_side, std::uint32_t* tw,
                 std::uint32_t* th) {
    *tw = w, *th = h;
    const std::uint32_t longer = std::max(w, h);
    if (max_side <= 0 || longer <= static_cast<std::uint32_t>(max_side)) return;
    const double factor = static_cast<double>(max_side) / longer;
    *tw = static_cast<std::uint32_t>(std::max(1.0, std::round(w * factor)));
    *th = static_cast<std::uint32_t>(std::max(1.0, std::round(h * factor)));
}

bool decode_into(const std::uint8_t* data, std::size_t size, int max_side,
                 ovraqv::DecodedImage* out) {
    std::unique_ptr<gfx::ImageDecoder> decoder = gfx::open_image_decoder(data, size);
    if (!decoder) return false;
    ovraqv::ImageInfo facts;
    if (decoder->container() == gfx::ImageContainer::psd)
        (void)psd_image_info(data, size, &facts);
    else
        (void)read_image_info(*decoder, data, size, &facts);
    const std::uint32_t w = decoder->width(), h = decoder->height();
    if (w == 0 || h == 0) return false;
    std::uint32_t tw = 0, th = 0;
    target_size(w, h, max_side, &tw, &th);
    gfx::RgbaImage image;
    std::string reason;
    // Scaling comes before the orientation, so max_side bounds the upright result too.
    if (!decoder->decode_rgba(tw, th, &image, &reason)) return false;
    if (image.width != tw || image.height != th) return false;
    if (!orient_rgba(&image, orientation_of(*decoder))) return false;
    if (image.width > INT32_MAX || image.height > INT32_MAX) return false;
    out->width = static_cast<std::int32_t>(image.width);
    out->height = static_cast<std::int32_t>(image.height);
    out->pixels.swap(image.pixels);
    out->has_alpha = facts.has_alpha;
    out->dpi_x = facts.dpi_x > 0 ? facts.dpi_x : 72.0;
    out->dpi_y = facts.dpi_y > 0 ? facts.dpi_y : 72.0;
    return true;
}

}  // namespace

bool decode_image(const std::uint8_t* data, std::size_t size, int max_side,
                  ovraqv::DecodedImage* out) {
    if (!data || size == 0 || !out) return false;
    *out = ovraqv::DecodedImage{};
    bool ok = false;
    try {
        ok = decode_into(data, size, max_side, out);
    } catch (const std::bad_alloc&) {
        // A huge image on a worker thread must fail like any other undecodable one.
        ok = false;
    }
    if (!ok) *out = ovraqv::DecodedImage{};
    return ok;
}

bool encode_image(const ovraqv::DecodedImage* image, const char* mime_type, double quality,
                  std::vector<std::uint8_t>* out) {
    if (!image || image->width <= 0 || image->height <= 0 || image->pixels.empty() ||
        !mime_type || !out)
        return false;
    // The pixels must cover the whole image; a short buffer would be read past its end.
    const std::uint64_t need = std::uint64_t(image->width) * std::uint64_t(image->height) * 4;
    if (image->pixels.size() < need) return false;
    const auto w = static_cast<std::uint32_t>(image->width);
    const auto h = static_cast<std::uint32_t>(image->height);
    try {
        if (std::strcmp(mime_type, "image/png") == 0)
            return gfx::encode_png(image->pixels.data(), w, h, out);
        if (std::strcmp(mime_type, "image/jpeg") == 0) {
            const double q = quality > 0 ? quality : 0.0;
            const int level = static_cast<int>(std::round(std::min(q, 1.0) * 100));
            return gfx::encode_jpeg(image->pixels.data(), w, h, level, out);
        }
    } catch (const std::bad_alloc&) {
    }
    return false;
}

}  // namespace qv
