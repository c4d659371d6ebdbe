#pragma once
// Percent-decoding of URI and IDML name text ("%20" to a blank), shared by the ink lists of the
// swatch code and the link paths of placed graphics.

#include <string>

namespace qv {

// The value of one hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
[[nodiscard]] int hex_digit_value(char c);

// Every "%" followed by two hexadecimal digits (either case) becomes the byte they spell; every
// other character, a "%" without two digits after it included, is copied unchanged.
[[nodiscard]] std::string percent_decode(const std::string& text);

}  // namespace qv
