#pragma once
// Vector paths saved inside placed raster images (JPEG APP13, PSD/PSB, TIFF tag 34377) in the
// Photoshop image-resource format: the named paths and the clipping path's name, and one chosen
// path as a path record. Pure computation over bytes handed in whole; parsing never fails, it
// keeps what it read before a damaged or truncated spot.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/item_geometry.h"

namespace idml {

// Coordinates are fractions of the image: x of its width, y of its height, from the top left.
struct PsdKnot {
    double before_x = 0, before_y = 0;
    double anchor_x = 0, anchor_y = 0;
    double after_x = 0, after_y = 0;
};

struct PsdSubpath {
    bool closed = false;
    std::vector<PsdKnot> knots;
};

struct PsdPath {
    std::string name;  // the stored name bytes, not converted
    int resource_id = 0;
    std::vector<PsdSubpath> subpaths;
};

struct PsdPathSet {
    std::vector<PsdPath> paths;  // in file order
    std::string clipping_path_name;

    // The path a wrap naming `contour_path_name` uses, or null with `reason` filled in.
    [[nodiscard]] const PsdPath* choose_path(const std::string& contour_path_name,
                                             std::string& reason) const;
};

struct PsdPathChoice {
    bool found = false;
    std::string name;
    std::int64_t index = -1;
    PathGeometry geometry;
};

[[nodiscard]] PsdPathSet read_psd_paths(const std::uint8_t* p, std::size_t n);
[[nodiscard]] PsdPathChoice psd_path_geometry(const PsdPathSet& set, const std::string& requested,
                                              bool first_when_unnamed);

// The steps of read_psd_paths, exposed for the tests.
void jpeg_photoshop_segments(const std::uint8_t* p, std::size_t n,
                             std::vector<std::pair<std::size_t, std::size_t>>& list,
                             bool first_only);
[[nodiscard]] std::vector<std::uint8_t> jpeg_photoshop_resources(const std::uint8_t* p,
                                                                 std::size_t n);
bool locate_image_resources(const std::uint8_t* p, std::size_t n, std::size_t& offset,
                            std::size_t& length);
bool tiff_photoshop_resources(const std::uint8_t* p, std::size_t n, std::size_t& offset,
                              std::size_t& length);
[[nodiscard]] PsdPathSet parse_image_resource_blocks(const std::uint8_t* d, std::size_t s);
[[nodiscard]] std::vector<PsdSubpath> parse_psd_path_records(const std::uint8_t* d, std::size_t s);
// Resource 2999: a Pascal string (the name, in the same byte form as the path names), then the
// flatness and the fill rule.
[[nodiscard]] std::string parse_clipping_path_name(const std::uint8_t* d, std::size_t s);

}  // namespace idml
