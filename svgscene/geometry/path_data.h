#pragma once
// Lenient readers of the SVG text forms of geometry kept in attributes (numbers, point lists,
// transform lists, path data) and the writer of absolute path text. Readers never throw.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// Skips white space, then at most one comma and the white space after it.
void skip_separators(const std::string& text, std::size_t& pos);

// Reads one number after separators. On failure returns false with pos at the start of where
// the number should have been (after the separators).
bool scan_number(const std::string& text, std::size_t& pos, double& out);

[[nodiscard]] std::vector<double> parse_numbers(const std::string& text);
[[nodiscard]] std::vector<Point> parse_points(const std::string& text);
[[nodiscard]] Mat3 parse_transform(const std::string& text);
// Absolute segments; on an error keeps the segments before it and records the byte offset.
[[nodiscard]] Path parse_path_data(const std::string& text);

// Appends one blank (unless text is empty), `word`, and each number as " %.6g".
void append_command_numbers(std::string& text, const char* word,
                            std::initializer_list<double> numbers);

}  // namespace svgscene
