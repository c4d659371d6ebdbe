#pragma once
// hyph-utf8 pattern sets: the table of supported tags with their minimum letters, reading a
// tag's pattern and exception files, and mapping a locale name to a tag. Used by the hyphenator.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace svgscene {

// Hashes UTF-32 strings and views alike, so lookups by a slice of a word build no string.
struct U32Hash {
    using is_transparent = void;
    std::size_t operator()(std::u32string_view s) const noexcept {
        return std::hash<std::u32string_view>{}(s);
    }
};

struct HyphLanguage {
    const char* tag;
    int left_min;
    int right_min;
};

// The row for an exact tag ("en-us", "de-ch-1901", ...), or null.
[[nodiscard]] const HyphLanguage* find_hyph_language(std::string_view tag);

// One language's patterns, loaded once and read by many threads (immutable after loading).
struct HyphPatternSet {
    // Letters (with '.' for a word edge) -> one level per gap, the gap before the first letter
    // first.
    std::unordered_map<std::u32string, std::vector<std::uint8_t>, U32Hash, std::equal_to<>>
        patterns;
    // Lower-cased word -> letter counts before each allowed break.
    std::unordered_map<std::u32string, std::vector<int>, U32Hash, std::equal_to<>> exceptions;
    std::set<char32_t> alphabet;  // every pattern letter but '.'
    std::size_t longest = 0;      // letters in the longest pattern
    int left_min = 2;
    int right_min = 2;
};

// The patterns and exceptions of one language as the composer's hyphenation knows them.
using HyphenDictionary = HyphPatternSet;

// Reads "<folder>/<tag>/hyph-<tag>.pat.txt" and the optional ".hyp.txt" beside it. Null when
// the tag is not in the table, the folder is empty, the pattern file cannot be read or holds
// no pattern.
[[nodiscard]] std::shared_ptr<const HyphPatternSet> load_hyph_patterns(const std::string& folder,
                                                                       const std::string& tag);

// Parses pattern and exception file contents into a set (the file reading split off for tests
// and benchmarks). Null when the patterns text holds no pattern.
[[nodiscard]] std::shared_ptr<const HyphPatternSet> parse_hyph_patterns(
    std::string_view patterns_text, std::string_view exceptions_text, int left_min,
    int right_min);

// A locale name (en-US, de_CH, sr-Latn-RS, ...) to its hyph-utf8 tag; empty when no tag fits.
// An empty language stands for the user's default locale.
[[nodiscard]] std::string hyph_tag_for_language(const std::string& language);

// The user's default locale name as "ll_RR" (from LC_ALL, LC_MESSAGES or LANG, without encoding
// or modifier); empty for the C and POSIX locales or when none is set.
[[nodiscard]] std::string default_locale_name();

// Decodes one code point at `pos` and advances it; a malformed or truncated sequence gives
// U+FFFD and advances one byte.
[[nodiscard]] char32_t decode_utf8_step(std::string_view text, std::size_t& pos);

}  // namespace svgscene
