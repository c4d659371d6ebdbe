#pragma once
// Standard base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks) for data values, exports and
// network payloads. Decoding never fails: bytes outside the alphabet are skipped.

#include <string>

namespace qvwin {

[[nodiscard]] std::string base64_encode(const std::string& bytes);
[[nodiscard]] std::string base64_decode(const std::string& text);

}  // namespace qvwin
