#pragma once
// The built-in catalogue of CMYK press profiles and the conversion of CMYK percentages to screen
// RGB through each profile's sampled table, for the swatch and colour code, the projection, the
// colour commands and the PDF passes. Constant data and pure functions: any thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace idml {

// One sample per grid node: 9 levels of each ink (0, 12.5, ..., 100 percent), the node (c, m, y,
// k) at ((c * 9 + m) * 9 + y) * 9 + k, packed as 0x00RRGGBB in sRGB.
inline constexpr int kCmykGridLevels = 9;
inline constexpr int kCmykTableSize = 9 * 9 * 9 * 9;
using CmykTable = std::array<std::uint32_t, kCmykTableSize>;

struct CmykProfile {
    std::string display_name;
    std::string file_name;
    CmykTable table{};
};

// Two rows; the first is the default profile.
[[nodiscard]] const std::vector<CmykProfile>& cmyk_profile_table();
// The same table under the name the colour code uses.
[[nodiscard]] inline const std::vector<CmykProfile>& builtin_cmyk_profiles() {
    return cmyk_profile_table();
}

// Letters lowered, digits kept, every other byte dropped; then, when the result has four or
// more characters and ends with "icc" or "icm", those three are removed.
[[nodiscard]] std::string normalize_profile_name(const std::string& name);

// The row whose display or file name normalises to the same text; else the first row with
// `found` false. `found` may be null.
[[nodiscard]] const CmykProfile& cmyk_profile_lookup(const std::string& name,
                                                     bool* found = nullptr);

// Black darkening factor for K in percent: 1 up to 90, 0 at 100, interpolated between knots.
[[nodiscard]] double cmyk_black_factor(double k);

// CMYK percentages (below 0 counts as 0, above 100 as 100) to RGB on 0..255, not rounded.
void cmyk_profile_to_rgb(const CmykProfile& profile, double c, double m, double y, double k,
                         double& r, double& g, double& b);
void cmyk_to_rgb(double c, double m, double y, double k, const std::string& profile_name,
                 double& r, double& g, double& b);

// The separation of the profile's measured table whose screen colour lies nearest an RGB colour
// (0..255): the grid's nodes first, then a narrowing search between them. `distance` is measured
// in RGB channel units; within 1 the colour counts as in gamut.
struct MeasuredSeparation {
    double c = 0, m = 0, y = 0, k = 0;
    double distance = 0;
    bool in_gamut = true;
};
[[nodiscard]] MeasuredSeparation rgb_to_cmyk_measured(double r, double g, double b,
                                                      const std::string& profile_name);

}  // namespace idml
