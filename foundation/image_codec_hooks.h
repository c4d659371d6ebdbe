#pragma once
// The process-wide hook points through which the shared model reaches the image, document-font
// and installed-font services of the host: the records, their setters (called once at start-up
// by install_platform_services) and the readers the model's image and font routines use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovraqv {

// The facts of an image, read without decoding its pixels. Callers hand it in reset.
struct ImageInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double dpi_x = 72.0;
    double dpi_y = 72.0;
    bool has_alpha = false;
    std::string type_identifier;
    std::uint32_t frame_count = 0;
    std::uint32_t bits_per_component = 0;
    std::string color_model;   // "RGB", "Gray", "CMYK" or "Lab"
    std::string profile_name;  // description of the first embedded ICC profile
};

// A decoded image: straight RGBA rows, top to bottom, width * 4 bytes each.
struct DecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
    bool has_alpha = false;
    double dpi_x = 72.0;
    double dpi_y = 72.0;
};

// The four image services; an empty slot means the service is not available.
struct ImageCodecHooks {
    bool (*decode)(const std::uint8_t* data, std::size_t size, int max_side,
                   DecodedImage* out) = nullptr;
    bool (*read_info)(const std::uint8_t* data, std::size_t size, ImageInfo* out) = nullptr;
    bool (*encode)(const DecodedImage* image, const char* mime_type, double quality,
                   std::vector<std::uint8_t>* out) = nullptr;
    bool (*read_file_info)(const char* path_utf8, ImageInfo* out) = nullptr;
};

using RegisterFontFileFn = bool (*)(const std::string& path_utf8,
                                    std::vector<std::string>* families, std::string* error);
using UnregisterFontFileFn = void (*)(const std::string& path_utf8);
using SystemFontLookupFn = bool (*)(const std::string& postscript_name, std::string* path_utf8,
                                    int* fs_type);

// Replaces the process-wide record of image services (copied under a mutex).
void set_image_codec_hooks(const ImageCodecHooks& hooks);
// A copy of the current record, taken under the same mutex.
[[nodiscard]] ImageCodecHooks image_codec_hooks();

// Replace the document-font pair and the installed-font lookup (atomic exchanges).
void set_font_file_hooks(RegisterFontFileFn register_fn, UnregisterFontFileFn unregister_fn);
void set_system_font_lookup(SystemFontLookupFn lookup);
[[nodiscard]] RegisterFontFileFn register_font_file_hook();
[[nodiscard]] UnregisterFontFileFn unregister_font_file_hook();
[[nodiscard]] SystemFontLookupFn system_font_lookup_hook();

}  // namespace ovraqv
