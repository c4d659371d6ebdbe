#pragma once
// Placed raster images under the separation preview: CMYK images through a CMYK-to-RGB grid of
// the document's profile with switched-off plates read as 0 %, RGB images through an RGB grid
// separated into CMYK, stripped of switched-off plates and converted back. Grids are built once
// per profile and preview state and shared process-wide; applying them takes no lock, so bands
// of one image may be converted on several threads at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace idml {

class DocModel;

namespace proxy {

struct ImageSeparationSettings {
    std::string profile;  // the document's CMYKProfile
    bool unmanaged = false;
    bool plates[4] = {true, true, true, true};  // Cyan, Magenta, Yellow, Black shown

    // The colour of C, M, Y, K (percent) with the switched-off plates at 0, in this state's mode.
    void separated_to_rgb(double c, double m, double y, double k, double& r, double& g,
                          double& b) const;
    // `rows` rows of `width` CMYK pixels (bytes 0..255 for 0..100 %) into RGBA pixels; strides
    // are in bytes. Nothing happens for a null pointer or an empty size.
    void apply_to_cmyk_pixels(const std::uint8_t* source, std::ptrdiff_t source_stride, int width,
                              int rows, std::uint8_t* destination,
                              std::ptrdiff_t destination_stride) const;
};

inline constexpr int kCmykGrid = 9;   // nodes per CMYK axis: 0, 12.5, ... 100 %
inline constexpr int kRgbGrid = 17;   // nodes per RGB axis: 0, 255/16, ... 255

// RGB per node of the 9^4 CMYK grid, C slowest and K fastest.
struct CmykForwardLut {
    std::vector<float> rgb;  // 3 floats per node
};

// C, M, Y, K percentages per node of the 17^3 RGB grid, R slowest and B fastest.
struct GridSeparation {
    std::vector<double> cmyk;  // 4 per node
    bool managed = false;      // from the installed RGB-to-CMYK converter
};

// RGB per node of the 17^3 RGB grid after the preview's plates were applied.
struct ImageSeparationLut {
    std::vector<float> rgb;  // 3 floats per node
    bool managed = false;
};

// "N|profile" or "M|profile".
[[nodiscard]] std::string table_key(const ImageSeparationSettings& settings);
// The table key, "|", and "1" or "0" per plate.
[[nodiscard]] std::string image_key(const ImageSeparationSettings& settings);

[[nodiscard]] std::shared_ptr<const CmykForwardLut> cmyk_forward_lut(
    const ImageSeparationSettings& settings);
// The cached table; it lives until the process ends.
[[nodiscard]] const GridSeparation& grid_separation(const ImageSeparationSettings& settings);
[[nodiscard]] std::shared_ptr<const ImageSeparationLut> image_separation_lut(
    const ImageSeparationSettings& settings);

// Converts `rows` rows of `width` RGBA pixels in place; alpha is kept.
void apply_image_separation(const ImageSeparationLut& lut, std::uint8_t* pixels, int width,
                            int rows, std::ptrdiff_t stride);

// The value of the separation-preview key text; false (output untouched) when malformed.
[[nodiscard]] bool parse_separation_key(const std::string& key, ImageSeparationSettings& out);

}  // namespace proxy

// Separates `count` RGB triples (0..255) into C, M, Y, K quadruples (percent) through a named
// profile; false when it could not.
using RgbGridConverter = bool (*)(const double* rgb, std::size_t count, const std::string& profile,
                                  double* cmyk);
// Installed once per process by the colour-management set-up; null empties it.
void set_rgb_grid_converter(RgbGridConverter converter);

// "M1110|profile": the mode, the shown process plates and the document's CMYK profile; empty
// when the calling thread has no active separation preview.
[[nodiscard]] std::string separation_preview_key(DocModel& model);

}  // namespace idml
