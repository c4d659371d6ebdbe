#pragma once
// Finding the element a swatch or gradient Self names in an opened document, and its local name:
// the one lookup the swatch, ink, gradient and paint readers share.

#include <string>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// Null for an empty Self, "n" and a Self that does not resolve.
[[nodiscard]] const svgscene::Node* find_swatch_element(DocModel& model, const std::string& self);
[[nodiscard]] std::string element_local_name(const svgscene::Node& node);
// A number attribute through the house number reader; `fallback` when absent or not a number.
[[nodiscard]] double number_attr(const svgscene::Node& node, const char* name, double fallback);

}  // namespace idml
