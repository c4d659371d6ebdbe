#pragma once
// The margins and columns of a page as its MarginPreference element states them, and the column
// ranges they give inside an available width. Read by the page readers, the layout report and
// the guide and column code.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

// Column counts outside this range are clamped when read: a file may hold any number.
inline constexpr std::int32_t kMinColumnCount = 1;
inline constexpr std::int32_t kMaxColumnCount = 40;

struct MarginPreferenceInfo {
    bool present = false;  // read from an element
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    std::int32_t column_count = 1;
    double column_gutter = 0;
    std::string column_direction;
    std::string columns_positions;

    // One (start, end) pair per column, relative to the start of `width`; `computed_out` (when
    // given) tells whether the columns were computed rather than taken from ColumnsPositions.
    [[nodiscard]] std::vector<std::pair<double, double>> column_ranges(
        double width, bool* computed_out = nullptr) const;
};

// Reads the record from a MarginPreference element (the caller finds the element).
[[nodiscard]] MarginPreferenceInfo read_margin_preference(const svgscene::Node& element);

// A ColumnCount number as a count the interface promises: truncated toward zero without
// overflow, then held to 1-40.
[[nodiscard]] std::int32_t clamp_column_count(double value);

}  // namespace idml
