#pragma once
// Image facts without decoding pixels: size, resolution, colour model, alpha, bit depth,
// embedded profile name and file type, from bytes or from a file. The host installs the two
// entry points as the read_info and read_file_info image services.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/image_codec_hooks.h"
#include "gfx/image_decoder.h"

namespace qv {

// Facts of image bytes; false when they are no image this program reads.
bool image_info_from_bytes(const std::uint8_t* data, std::size_t size, ovraqv::ImageInfo* out);
// Facts of an image file; its own parsers read at most the first 256 KiB.
bool image_info_from_file(const char* path_utf8, ovraqv::ImageInfo* out);

// The shared reader over an open decoder: type, frame count, size, pixel format, resolution
// (from `head`, the first bytes of the image) and profile name. True when the size is known.
bool read_image_info(const gfx::ImageDecoder& decoder, const std::uint8_t* head,
                     std::size_t head_size, ovraqv::ImageInfo* out);

std::string image_type_identifier(gfx::ImageContainer container);
void pixel_format_facts(const gfx::ImagePixelFormat& format, ovraqv::ImageInfo* out);

// Resolution readers; each answers false when its source gives no usable resolution.
bool png_phys_resolution(const std::uint8_t* data, std::size_t size, double* dpi_x,
                         double* dpi_y);
bool jpeg_jfif_resolution(const std::uint8_t* data, std::size_t size, double* dpi_x,
                          double* dpi_y);
bool bmp_header_resolution(const std::uint8_t* data, std::size_t size, double* dpi_x,
                           double* dpi_y);
// `decoder_bytes` are the bytes the metadata is read from; `prefix` is "/ifd" or "/app1/ifd".
bool exif_resolution(gfx::ImageContainer container, const std::uint8_t* decoder_bytes,
                     std::size_t size, const char* prefix, double* dpi_x, double* dpi_y);

// The description text of an ICC profile ('desc' or 'mluc'), empty when there is none.
std::string icc_profile_description(const std::vector<std::uint8_t>& profile);

// Facts of a Photoshop file from its header and image resources.
bool psd_image_info(const std::uint8_t* data, std::size_t size, ovraqv::ImageInfo* out);

}  // namespace qv
