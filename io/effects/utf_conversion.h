#pragma once
// Strict UTF-8 <-> UTF-16 conversion for the code at the border with interfaces that count in
// UTF-16 units (the render mode's paths, link and font lookups). Never throws.

#include <string>

namespace qv {

// UTF-8 up to the first NUL byte as UTF-16; empty when that text is not valid UTF-8.
[[nodiscard]] std::u16string utf8_to_wstring(const std::string& utf8);
// UTF-16 (embedded NULs kept) as UTF-8; an unpaired surrogate becomes EF BF BD.
[[nodiscard]] std::string wstring_to_utf8(const std::u16string& wide);

}  // namespace qv
