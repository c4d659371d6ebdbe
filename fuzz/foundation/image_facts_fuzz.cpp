// Fuzz target for the image facts readers: whatever the bytes, reading the facts of an image,
// its metadata numbers and an ICC profile's description must not crash, hang or read outside
// the input, and the facts must stay consistent. Small images are also decoded, scaled and
// turned upright, and the result must be whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/image_codec.h"
#include "foundation/image_facts.h"
#include "foundation/image_metadata.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ovraqv::ImageInfo info;
    if (qv::image_info_from_bytes(data, size, &info)) {
        require(!info.type_identifier.empty());
        require(info.frame_count >= 1 || info.type_identifier == "com.adobe.photoshop-image");
        if (std::uint64_t{info.width} * info.height <= (1u << 20)) {
            ovraqv::DecodedImage img;
            if (qv::decode_image(data, size, 48, &img)) {
                require(img.width >= 1 && img.height >= 1 && img.width <= 48 && img.height <= 48);
                require(img.pixels.size() == std::size_t(img.width) * img.height * 4);
            } else {
                require(img.width == 0 && img.pixels.empty());
            }
        }
    } else {
        require(info.width == 0 && info.type_identifier.empty());
    }
    double x = 0, y = 0;
    (void)qv::png_phys_resolution(data, size, &x, &y);
    (void)qv::jpeg_jfif_resolution(data, size, &x, &y);
    for (gfx::ImageContainer c : {gfx::ImageContainer::jpeg, gfx::ImageContainer::tiff}) {
        (void)qv::exif_resolution(c, data, size, "/app1/ifd", &x, &y);
        (void)qv::exif_resolution(c, data, size, "/ifd", &x, &y);
        (void)qv::image_metadata_number({c, data, size}, "/ifd/{ushort=274}");
    }
    (void)qv::icc_profile_description(std::vector<std::uint8_t>(data, data + size));
    ovraqv::ImageInfo psd;
    (void)qv::psd_image_info(data, size, &psd);
    return 0;
}
