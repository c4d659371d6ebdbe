#pragma once
// Reads one OpenType table of a face out of its font file, for code above the graphics layer
// that parses tables itself (the feature tags of a font).

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// The bytes of table `tag` (big-endian four letters, 'GSUB' = 0x47535542) of face `index` in
// the font file; empty when the file, the face or the table is missing.
[[nodiscard]] std::vector<std::uint8_t> copy_font_table(const std::string& file, int index,
                                                        std::uint32_t tag);

}  // namespace gfx
