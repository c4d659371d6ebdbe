#pragma once
// Cocoa-style string helpers of the shared core on UTF-8 std::string: byte character sets for
// trimming, ASCII case folding and comparison, joining, searching, and translated texts.

#include <cstdint>
#include <string>
#include <vector>

namespace ns {

// A set of bytes: listed members, whole classes, optionally inverted.
struct CharacterSet {
    enum Class : std::uint32_t {
        kSpaceTab = 1,       // space and tab
        kNewlines = 2,       // bytes 10-13
        kDigits = 4,         // 0-9
        kLetters = 8,        // A-Z, a-z
        kHighBytes = 0x10,   // 128-255
        kPunctuation = 0x20, // ASCII punctuation
    };

    std::string members;
    std::uint32_t classes = 0;
    bool inverted = false;

    [[nodiscard]] bool characterIsMember(unsigned char byte) const;

    // Space, tab, carriage return, line feed, vertical tab and form feed.
    static const CharacterSet& whitespaceAndNewlineCharacterSet();
    // Space and tab.
    static const CharacterSet& whitespaceCharacterSet();
};

[[nodiscard]] std::string stringByTrimmingCharactersInSet(const std::string& text,
                                                          const CharacterSet& set);
// A-Z to a-z; every other byte unchanged.
[[nodiscard]] std::string lowercaseASCII(const std::string& text);
// -1, 0 or 1, comparing ASCII-folded texts as unsigned bytes; a prefix sorts first.
[[nodiscard]] int caseInsensitiveCompare(const std::string& a, const std::string& b);
[[nodiscard]] std::string componentsJoinedByString(const std::vector<std::string>& parts,
                                                   const std::string& separator);
// True when the needle occurs in the text; an empty needle always does.
[[nodiscard]] bool containsString(const std::string& text, const std::string& needle);
// The current UI language's text for the English text (null counts as empty).
[[nodiscard]] std::string localizedString(const char* text);

}  // namespace ns
