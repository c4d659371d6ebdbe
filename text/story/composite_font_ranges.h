#pragma once
// Which entry of a composite font serves each code point of a text, and the text cut into byte
// ranges of one entry each; the story runs resolution splits runs set in a composite font so.

#include <cstdint>
#include <string_view>
#include <vector>

#include "document_ops/text_resources/composite_font_plan.h"

namespace idml {

struct CompositeFontRange {
    std::uint64_t start = 0;  // byte offsets
    std::uint64_t end = 0;
    std::int32_t entry = -1;  // index into the plan's entries
    friend bool operator==(const CompositeFontRange&, const CompositeFontRange&) = default;
};

// The entry that serves a code point: an entry whose CustomCharacters hold it (custom classes
// before the standard ones), else the first standard class whose ranges hold it, else the base
// entry (the first without CustomCharacters, else the first "Kanji", else 0); -1 without
// entries.
[[nodiscard]] std::int32_t composite_entry_for(const CompositeFontPlan& font, std::uint32_t cp);

// Neighbouring code points of one entry share a range; a code point below 0x20 joins the range
// before it (only the text's first looks its entry up). Empty for an empty text or a font
// without entries.
[[nodiscard]] std::vector<CompositeFontRange> composite_font_ranges(const CompositeFontPlan& font,
                                                                    std::string_view text);

}  // namespace idml
