#pragma once
// The small tree and number helpers that every preference reader and writer of IDML resources
// shares: attribute readers with IDML's defaults, child lookup and indentation, element texts,
// locale-free numbers and the range refusal texts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "svgscene/core/node.h"

namespace idml {

// The shortest text that reads back as the same double; NaN and infinities give "0".
[[nodiscard]] std::string format_attr_number(double value);

// The first element child with that local name; null when none.
[[nodiscard]] const svgscene::Node* child_named(const svgscene::Node& node,
                                                const std::string& local);
[[nodiscard]] svgscene::Node* child_named(svgscene::Node& node, const std::string& local);
// "true" or "1" give true, any other present value false; the default when absent or empty.
[[nodiscard]] bool attr_bool(const svgscene::Node& node, const std::string& name, bool fallback);
// The attribute read as one number; the default when absent or not one number.
[[nodiscard]] double attr_number(const svgscene::Node& node, const std::string& name,
                                 double fallback);
// The attribute read as one number and truncated toward zero; the default when absent, not a
// number, or beyond what a 32-bit int holds.
[[nodiscard]] std::int32_t attr_int_truncated(const svgscene::Node& node, const std::string& name,
                                              std::int32_t fallback);
// The attribute's value when present and not empty, else the default.
[[nodiscard]] std::string attr_text(const svgscene::Node& node, const std::string& name,
                                    const std::string& fallback);
// The element's direct text children (and CDATA sections) joined, references decoded.
[[nodiscard]] std::string direct_text(const svgscene::Node& node);

// The whitespace text right before the element's first element child; the default when that
// child comes first, follows something else, or does not exist.
[[nodiscard]] std::string child_indent(const svgscene::Node& element, const std::string& fallback);
// The index just after the last element child; the child count when there is none.
[[nodiscard]] std::size_t index_after_last_element(const svgscene::Node& element);
// A copy with every id 0; a self-closing element is opened so children can be appended.
[[nodiscard]] svgscene::Node clone_open_element(const svgscene::Node& element);

// <Name type="enumeration">value</Name>, the value escaped.
[[nodiscard]] std::string enum_property_xml(const std::string& property, const std::string& value);

// Empty when the number is absent or finite within [low, high]; otherwise the refusal text
// ("idml: the {label} must be a number" / "... must be between {low} and {high} (this document
// was asked for {value})").
[[nodiscard]] std::string number_refusal(std::optional<double> value, double low, double high,
                                         const std::string& label);
// Like number_refusal, but a NaN or an infinity is refused with the range text too.
[[nodiscard]] std::string range_refusal(std::optional<double> value, double low, double high,
                                        const std::string& label);

// "idml: " + "\"value\"" + rest: the shape of every refusal that quotes a value.
[[nodiscard]] std::string quoted_refusal(const std::string& value, const std::string& rest);

}  // namespace idml
