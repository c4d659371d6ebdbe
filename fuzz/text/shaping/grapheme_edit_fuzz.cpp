// The windowed grapheme update must equal a full segmentation for any pair of texts: the input is
// split at its first 0xFF byte into the old and the new text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/shaping/grapheme_edit.h"
#include "text/shaping/text_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\xFF');
    const std::string old_text = input.substr(0, cut);
    const std::string new_text = cut == std::string::npos ? old_text + "a" : input.substr(cut + 1);
    const auto old_table = svgscene::grapheme_boundaries(old_text.data(), old_text.size());
    const auto table = svgscene::graphemes_after_edit(old_text, old_table, new_text);
    if (table != svgscene::grapheme_boundaries(new_text.data(), new_text.size())) std::abort();
    return 0;
}
