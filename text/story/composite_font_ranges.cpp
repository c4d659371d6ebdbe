#include "text/story/composite_font_ranges.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "gfx/utf8.h"

namespace idml {

namespace {

using Range = std::pair<std::uint32_t, std::uint32_t>;

// The code points each standard class serves, by class number.
const std::vector<Range>& class_ranges(std::int32_t c) {
    // clang-format off
    static const std::array<std::vector<Range>, 6> table = {{
        {{0x2E80, 0x2EF3}, {0x2F00, 0x2FD5}, {0x3005, 0x3007}, {0x3021, 0x3029}, {0x3400, 0x4DBF},
         {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0x20000, 0x2A6DF}},
        {{0x3041, 0x309F}, {0x30A0, 0x30FF}, {0x31F0, 0x31FF}, {0xFF66, 0xFF9F}},
        {{0x2010, 0x2027}, {0x2030, 0x205E}, {0x3001, 0x3003}, {0x3008, 0x3020}, {0x3030, 0x303F},
         {0xFE10, 0xFE19}, {0xFE30, 0xFE4F}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40},
         {0xFF5B, 0xFF65}},
        {{0xA1, 0xBF}, {0x370, 0x3FF}, {0x400, 0x4FF}, {0x2100, 0x214F}, {0x2190, 0x21FF},
         {0x2200, 0x22FF}, {0x2460, 0x24FF}, {0x2500, 0x257F}, {0x25A0, 0x25FF}, {0x2600, 0x26FF},
         {0x2700, 0x27BF}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, {0xFFE0, 0xFFE6}},
        {{0x20, 0x2F}, {0x3A, 0x40}, {0x41, 0x5A}, {0x5B, 0x60}, {0x61, 0x7A}, {0x7B, 0x7E},
         {0xC0, 0xFF}, {0x100, 0x17F}, {0x180, 0x24F}, {0x1E00, 0x1EFF}, {0xFB00, 0xFB06}},
        {{0x30, 0x39}, {0xFF10, 0xFF19}},
    }};
    // clang-format on
    static const std::vector<Range> none;
    return c >= 0 && c < 6 ? table[static_cast<std::size_t>(c)] : none;
}

std::int32_t class_of(const CompositeFontPlanEntry& entry) {
    static const std::array<const char*, 6> names = {"Kanji",   "Kana",       "Punctuation",
                                                     "Symbols", "Alphabetic", "Numbers"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (entry.class_name == names[i]) return static_cast<std::int32_t>(i);
    return 6;
}

bool in_custom(const std::string& characters, std::uint32_t cp) {
    for (std::size_t i = 0; i < characters.size();)
        if (gfx::decode_utf8(characters.data(), characters.size(), i) == cp) return true;
    return false;
}

bool in_class(std::int32_t c, std::uint32_t cp) {
    const std::vector<Range>& ranges = class_ranges(c);
    return std::any_of(ranges.begin(), ranges.end(),
                       [cp](const Range& r) { return cp >= r.first && cp <= r.second; });
}

std::int32_t base_entry(const CompositeFontPlan& font) {
    for (std::size_t i = 0; i < font.entries.size(); ++i)
        if (font.entries[i].custom_characters.empty()) return static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < font.entries.size(); ++i)
        if (font.entries[i].class_name == "Kanji") return static_cast<std::int32_t>(i);
    return 0;
}

}  // namespace

std::int32_t composite_entry_for(const CompositeFontPlan& font, std::uint32_t cp) {
    if (font.entries.empty()) return -1;
    const auto find = [&](auto&& accepts) -> std::int32_t {
        for (std::size_t i = 0; i < font.entries.size(); ++i)
            if (accepts(font.entries[i])) return static_cast<std::int32_t>(i);
        return -1;
    };
    std::int32_t hit = find([&](const CompositeFontPlanEntry& e) {
        return class_of(e) == 6 && !e.custom_characters.empty() &&
               in_custom(e.custom_characters, cp);
    });
    if (hit < 0)
        hit = find([&](const CompositeFontPlanEntry& e) {
            return class_of(e) < 6 && !e.custom_characters.empty() &&
                   in_custom(e.custom_characters, cp);
        });
    if (hit < 0)
        hit = find([&](const CompositeFontPlanEntry& e) {
            return e.custom_characters.empty() && in_class(class_of(e), cp);
        });
    return hit < 0 ? base_entry(font) : hit;
}

std::vector<CompositeFontRange> composite_font_ranges(const CompositeFontPlan& font,
                                                      std::string_view text) {
    std::vector<CompositeFontRange> out;
    if (text.empty() || font.entries.empty()) return out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const std::uint32_t cp = gfx::decode_utf8(text.data(), text.size(), i);
        const std::int32_t entry =
            cp < 0x20 && !out.empty() ? out.back().entry : composite_entry_for(font, cp);
        if (!out.empty() && out.back().entry == entry)
            out.back().end = i;
        else
            out.push_back({start, i, entry});
    }
    return out;
}

}  // namespace idml
