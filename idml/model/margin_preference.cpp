#include "idml/model/margin_preference.h"

#include <algorithm>

#include "foundation/number_conversion.h"
#include "idml/model/item_geometry.h"

namespace idml {

std::int32_t clamp_column_count(double value) {
    const std::int64_t whole = qv::truncate_to_int64(value);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(whole, kMinColumnCount,
                                                               kMaxColumnCount));
}

MarginPreferenceInfo read_margin_preference(const svgscene::Node& element) {
    MarginPreferenceInfo m;
    m.present = true;
    m.top = element.attr_number_cstr("Top", 0);
    m.bottom = element.attr_number_cstr("Bottom", 0);
    m.left = element.attr_number_cstr("Left", 0);
    m.right = element.attr_number_cstr("Right", 0);
    m.column_count = clamp_column_count(element.attr_number_cstr("ColumnCount", 1));
    m.column_gutter = element.attr_number_cstr("ColumnGutter", 0);
    if (const svgscene::Attribute* a = element.find_attr("ColumnDirection"))
        m.column_direction = a->value;
    if (const svgscene::Attribute* a = element.find_attr("ColumnsPositions"))
        m.columns_positions = a->value;
    return m;
}

std::vector<std::pair<double, double>> MarginPreferenceInfo::column_ranges(
    double width, bool* computed_out) const {
    // A record filled by hand may still hold any count; the same clamp keeps the list bounded.
    const std::int32_t count = clamp_column_count(column_count);
    if (computed_out) *computed_out = false;
    std::vector<std::pair<double, double>> columns;
    std::vector<double> positions;
    if (parse_number_list(columns_positions, positions) &&
        positions.size() == 2 * static_cast<std::size_t>(count)) {
        for (std::size_t i = 0; i + 1 < positions.size(); i += 2)
            columns.emplace_back(positions[i], positions[i + 1]);
        return columns;
    }
    if (computed_out) *computed_out = true;
    const double w = (width - (count - 1) * column_gutter) / count;
    for (std::int32_t i = 0; i < count; ++i) {
        const double start = (w + column_gutter) * i;
        columns.emplace_back(start, start + w);
    }
    return columns;
}

}  // namespace idml
