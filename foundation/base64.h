#pragma once
// Standard base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks) for data values, exports and
// network payloads. The lenient decoder never fails: bytes outside the alphabet are skipped. The
// strict one, for attribute texts whose corruption must be noticed, skips only "=" and blanks.

#include <string>

namespace qvwin {

[[nodiscard]] std::string base64_encode(const std::string& bytes);
[[nodiscard]] std::string base64_decode(const std::string& text);
// False, with `out` empty, when the text holds a character other than the alphabet, "=" (which
// may stand anywhere) and space, TAB, CR and LF. Bits left over at the end are dropped.
[[nodiscard]] bool base64_decode_strict(const std::string& text, std::string& out);

}  // namespace qvwin
