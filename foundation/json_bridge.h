#pragma once
// Conversions between shim values (`ns::Any`) and JSON values or JSON bytes, and between byte
// vectors and base64 text. Used by the defaults, the canvas view, the model's commands and
// dialogs that store or exchange values as JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/json_value.h"
#include "foundation/ns_any.h"
#include "foundation/ns_error.h"

namespace ns {

// Nil → null, Bool → bool, numbers → number (integers beyond 2^53 lose precision), String →
// string, Data → base64 string, Array → array, Dictionary → object in key order.
[[nodiscard]] qvwin::JsonValue any_to_json(const Any& value);
// null → Nil, bool → Bool, an integral number below 9e15 in magnitude → Int, other numbers →
// Double, string → String, array → Array, object → Dictionary (a later equal key wins).
[[nodiscard]] Any any_from_json(const qvwin::JsonValue& json);

// Compact JSON text with sorted object members; cannot fail. `options` and `error` are accepted
// for callers written against the Cocoa call and are not used.
[[nodiscard]] std::vector<std::uint8_t> json_data_of(const Any& value, unsigned options = 0,
                                                     Error* error = nullptr);
// Parses UTF-8 JSON bytes; Nil on failure, with the parser's text in `error` when given.
[[nodiscard]] Any any_from_json_data(const std::vector<std::uint8_t>& bytes, unsigned options = 0,
                                     Error* error = nullptr);

[[nodiscard]] std::string base64_of_data(const std::vector<std::uint8_t>& bytes);
[[nodiscard]] std::vector<std::uint8_t> data_from_base64(const std::string& text);

}  // namespace ns
