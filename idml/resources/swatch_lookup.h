#pragma once
// Finding the element a Self (swatch, gradient, object style) names in an opened document, and
// its local name: the one lookup the swatch, ink, gradient, paint and transparency readers share.

#include <string>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// The element a Self names; null for an empty Self, "n" and a Self that does not resolve.
[[nodiscard]] const svgscene::Node* find_resource_element(DocModel& model, const std::string& self);
[[nodiscard]] std::string resource_local_name(const svgscene::Node& node);
// A number attribute through the house number reader; `fallback` when absent or not a number.
[[nodiscard]] double resource_number_attr(const svgscene::Node& node, const char* name, double fallback);

}  // namespace idml
