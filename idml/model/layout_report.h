#pragma once
// The JSON text helpers of the page-layout report (DocModel::layout_snapshot_json): string
// escaping and the report's number form, independent of the process locale.

#include <string>

namespace idml {

// Tab, line feed, carriage return, double quote and backslash escaped; other bytes below 0x20
// become a space; every other byte (UTF-8 included) is copied.
void ovra_json_append_escaped(const std::string& text, std::string& out);
void json_quoted(const std::string& text, std::string& out);
// Six decimals with trailing zeros (and a bare point) removed; infinities and NaN give 0.
[[nodiscard]] std::string json_number_text(double value);

}  // namespace idml
