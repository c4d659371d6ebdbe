#pragma once
// The screen colour of a swatch reference (Color, Tint, MixedInk, MixedInkGroup, Swatch) as a
// display colour text plus a "no paint" flag. The entry point for the projection, the swatch
// and paint readers and the commands; it honours the calling thread's separation preview.

#include <string>

namespace idml {

class DocModel;

// Tint chains are followed through depths 0 to 8; deeper ones are refused.
inline constexpr int kMaxSwatchDepth = 8;

// `factor` is a page item's tint divided by 100 (1 for full strength). On success `hex` holds the
// colour, or is left as it was with `none` set; on failure (false) `hex` is left as it was.
bool swatch_rgb(DocModel& model, const std::string& self, double factor, std::string& hex,
                bool& none);
bool swatch_rgb_full(DocModel& model, const std::string& self, std::string& hex, bool& none);
// The recursive resolution without the separation preview.
bool resolve_swatch_rgb(DocModel& model, const std::string& self, int depth, double factor,
                        std::string& hex, bool& none);


}  // namespace idml
