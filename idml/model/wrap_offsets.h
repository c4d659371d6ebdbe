#pragma once
// Offsets and clipping of wrap bands: the rectangular outset of bounding-box wraps, the round
// offset of contour wraps (dilation outward, erosion for inverse wraps), clipping to a rectangle
// and the bounds of a band list. Pure computation on values.

#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/wrap_bands.h"

namespace idml {

[[nodiscard]] std::vector<WrapBand> outset_bands(const std::vector<WrapBand>& bands, double top,
                                                 double left, double bottom, double right);
[[nodiscard]] std::vector<WrapBand> dilate_bands(const std::vector<WrapBand>& bands, double radius);
[[nodiscard]] std::vector<WrapBand> erode_bands(const std::vector<WrapBand>& bands, double radius);
[[nodiscard]] std::vector<WrapBand> clip_bands(const std::vector<WrapBand>& bands, const Rect& rect);
[[nodiscard]] Rect band_bounds(const std::vector<WrapBand>& bands);
// The heights at which a round offset's strips change: band edges and the circle samples
// beyond them, sorted, with heights within 1e-6 of each other kept once.
[[nodiscard]] std::vector<double> round_offset_breaks(const std::vector<WrapBand>& bands,
                                                      double radius);

}  // namespace idml
