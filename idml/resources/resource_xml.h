#pragma once
// The small tree and number helpers that every preference reader and writer of IDML resources
// shares: attribute readers with IDML's defaults, child lookup and indentation, element texts,
// locale-free numbers and the range refusal texts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "idml/resources/xml_edit_helpers.h"
#include "svgscene/core/node.h"

namespace idml {

// The shortest text that reads back as the same double; NaN and infinities give "0".
[[nodiscard]] std::string format_attr_number(double value);

// The first element child with that local name; null when none (the const form lives with the
// XML edit helpers).
[[nodiscard]] svgscene::Node* child_named(svgscene::Node& node, const std::string& local);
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
