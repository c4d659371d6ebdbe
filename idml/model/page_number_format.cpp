#include "idml/model/page_number_format.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "idml/package/validation/validation_index.h"

namespace idml {

namespace {

struct StyleName {
    const char* style;
    const char* label;  // the chapter format label; null when the style has none
};

// Every style name a PageNumberStyle or chapter style may take, with its label.
constexpr std::array<StyleName, 17> kStyles = {{
    {"Arabic", "1, 2, 3, 4..."},
    {"UpperRoman", "I, II, III, IV..."},
    {"LowerRoman", "i, ii, iii, iv..."},
    {"UpperLetters", "A, B, C, D..."},
    {"LowerLetters", "a, b, c, d..."},
    {"Kanji", "$ID/(kanji) 1,2,3,4..."},
    {"KatakanaModern", "$ID/(katakana) a,i,u,e,o..."},
    {"KatakanaTraditional", "$ID/(katakana) i,ro,ha,ni..."},
    {"SingleLeadingZeros", "01,02,03..."},
    {"DoubleLeadingZeros", "001,002,003..."},
    {"TripleLeadingZeros", "0001,0002,0003..."},
    {"ArabicAlifBaTah", "$ID/ArabicAlifBaTah..."},
    {"ArabicAbjad", "$ID/ArabicAbjad..."},
    {"HebrewBiblical", "$ID/HebrewBiblical..."},
    {"HebrewNonStandard", "$ID/HebrewNonStandard..."},
    {"FullWidthArabic", nullptr},
    {"FormatNone", "None"},
}};

struct RomanRow {
    std::int32_t value;
    const char* upper;
    const char* lower;
};

constexpr std::array<RomanRow, 13> kRoman = {{{1000, "M", "m"},
                                              {900, "CM", "cm"},
                                              {500, "D", "d"},
                                              {400, "CD", "cd"},
                                              {100, "C", "c"},
                                              {90, "XC", "xc"},
                                              {50, "L", "l"},
                                              {40, "XL", "xl"},
                                              {10, "X", "x"},
                                              {9, "IX", "ix"},
                                              {5, "V", "v"},
                                              {4, "IV", "iv"},
                                              {1, "I", "i"}}};


}  // namespace

std::string canonical_numbering_style(const std::string& name_or_label) {
    const std::string text = trim_xml_space(name_or_label);
    if (text.empty()) return {};
    for (const StyleName& s : kStyles) {
        if (text == s.style) return s.style;
    }
    for (const StyleName& s : kStyles) {
        if (s.label && text == s.label) return s.style;
    }
    return {};
}

std::string roman_digits(std::int32_t n, bool upper) {
    std::string out;
    for (const RomanRow& row : kRoman) {
        while (n >= row.value) {
            out += upper ? row.upper : row.lower;
            n -= row.value;
        }
    }
    return out;
}

std::string format_roman(std::int32_t n, bool upper) {
    if (n <= 0) return std::to_string(n);
    if (n < 5000) return roman_digits(n, upper);
    std::string out = roman_digits(n / 1000, upper) + (upper ? "M" : "m");
    if (n % 1000 != 0) out += roman_digits(n % 1000, upper);
    return out;
}

std::string format_letters(std::int32_t n, bool upper) {
    if (n <= 0) return std::to_string(n);
    std::string out;
    const char base = upper ? 'A' : 'a';
    while (n > 0) {
        out.insert(out.begin(), static_cast<char>(base + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return out;
}

std::string zero_padded(std::int32_t n, std::int32_t width) {
    // The magnitude through 64 bits: -2147483648 has no 32-bit magnitude.
    const long long magnitude = std::llabs(static_cast<long long>(n));
    std::string digits = std::to_string(magnitude);
    if (static_cast<std::int32_t>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string format_page_number(std::int32_t n, const std::string& style) {
    const std::string s = canonical_numbering_style(style);
    if (s == "FormatNone") return {};
    if (s == "UpperRoman" || s == "LowerRoman") return format_roman(n, s == "UpperRoman");
    if (s == "UpperLetters" || s == "LowerLetters") return format_letters(n, s == "UpperLetters");
    if (s == "SingleLeadingZeros") return zero_padded(n, 2);
    if (s == "DoubleLeadingZeros") return zero_padded(n, 3);
    if (s == "TripleLeadingZeros") return zero_padded(n, 4);
    return std::to_string(n);
}

}  // namespace idml
