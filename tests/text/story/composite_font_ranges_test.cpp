// A text cut into ranges of one composite-font entry each: class ranges, custom characters
// before classes, control characters joining the range before them, byte offsets for UTF-8.
#include "text/story/composite_font_ranges.h"

#include <gtest/gtest.h>

using idml::CompositeFontPlan;
using idml::CompositeFontPlanEntry;
using idml::CompositeFontRange;

namespace {

CompositeFontPlanEntry entry(const std::string& class_name, const std::string& custom = {}) {
    CompositeFontPlanEntry e;
    e.class_name = class_name;
    e.name = "$ID/" + class_name;
    e.custom_characters = custom;
    return e;
}

}  // namespace

TEST(CompositeFontRanges, CutsTextByEntryAtByteOffsets) {
    CompositeFontPlan font;
    font.entries = {entry("Kanji"), entry("Alphabetic"), entry("Mine", "x")};
    struct Case {
        const char* text;
        std::vector<CompositeFontRange> expected;
    };
    const std::vector<Case> cases = {
        {"", {}},
        // Two Latin letters then two kanji of three bytes each.
        {"ab\xE6\xBC\xA2\xE5\xAD\x97", {{0, 2, 1}, {2, 8, 0}}},
        // A custom character wins over its class; a tab joins the range before it.
        {"axb\t", {{0, 1, 1}, {1, 2, 2}, {2, 4, 1}}},
        // A first control character looks its entry up: none serves it, so the base entry.
        {"\tb", {{0, 1, 0}, {1, 2, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idml::composite_font_ranges(font, c.text), c.expected) << c.text;
    EXPECT_TRUE(idml::composite_font_ranges(CompositeFontPlan{}, "ab").empty());
    // Every entry with custom characters: the base entry is the first "Kanji" one.
    CompositeFontPlan custom;
    custom.entries = {entry("Mine", "q"), entry("Kanji", "z")};
    EXPECT_EQ(idml::composite_entry_for(custom, 'a'), 1);
}
