#pragma once
// Number reading with the C library's strtod rules but always in the C locale, so that "2.5"
// reads as 2.5 whatever LC_NUMERIC the GTK host has set. Used by the JSON reader and the shim's
// string conversions.

namespace qv {

// strtod in the "C" locale: leading white space, sign, decimal/hex/inf/nan forms, longest
// valid prefix; *end (when given) points past the text read, or at `text` when none was.
[[nodiscard]] double strtod_c(const char* text, char** end);

}  // namespace qv
