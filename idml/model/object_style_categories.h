#pragma once
// Which object-style switch (EnableFill, EnableStroke, ...) governs an attribute of a style or of
// one of its child elements, how a switch is read, and the keys that tell same-named export tag
// maps apart. Constant tables; any thread. Used by the object-style cascade.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

// 1..18; 0 for what no switch governs.
using ObjectStyleCategory = std::int32_t;

// The switch attribute of a category; empty outside 1..18.
[[nodiscard]] std::string category_enable_attr(ObjectStyleCategory category);
// 2 when the style's switch is exactly "true" (or the category is outside 1..18), 1 when it
// holds anything else, 0 when the style has no such switch.
[[nodiscard]] std::int32_t category_state(const svgscene::Node& style, ObjectStyleCategory category);
// The category of an attribute of the ObjectStyle element itself.
[[nodiscard]] ObjectStyleCategory attr_category(const std::string& attribute);
// The category of an attribute of a child element; the empty name asks for the element's own.
[[nodiscard]] ObjectStyleCategory element_attr_category(const std::string& element,
                                                        const std::string& attribute);
using ExportKeyPairs = std::vector<std::pair<std::string, std::string>>;
// The (attribute, value) pairs that tell same-named export tag maps apart; empty for others.
[[nodiscard]] const ExportKeyPairs& export_map_keys(const std::string& element);

}  // namespace idml
