#include "foundation/ns_strings.h"

#include <cctype>

#include "foundation/localization.h"

namespace ns {

bool CharacterSet::characterIsMember(unsigned char b) const {
    bool in = members.find(static_cast<char>(b)) != std::string::npos;
    if (!in) {
        in = ((classes & kSpaceTab) && (b == ' ' || b == '\t')) ||
             ((classes & kNewlines) && b >= 10 && b <= 13) ||
             ((classes & kDigits) && b >= '0' && b <= '9') ||
             ((classes & kLetters) && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))) ||
             ((classes & kHighBytes) && b >= 128) ||
             ((classes & kPunctuation) && b < 128 && std::ispunct(b));
    }
    return in != inverted;
}

const CharacterSet& CharacterSet::whitespaceAndNewlineCharacterSet() {
    static const CharacterSet set{std::string(" \t\r\n\v\f"), 0, false};
    return set;
}

const CharacterSet& CharacterSet::whitespaceCharacterSet() {
    static const CharacterSet set{std::string(" \t"), 0, false};
    return set;
}

std::string stringByTrimmingCharactersInSet(const std::string& text, const CharacterSet& set) {
    size_t first = 0;
    while (first < text.size() && set.characterIsMember(static_cast<unsigned char>(text[first])))
        ++first;
    if (first == text.size()) return {};
    size_t last = text.size() - 1;
    while (last > first && set.characterIsMember(static_cast<unsigned char>(text[last]))) --last;
    return text.substr(first, last - first + 1);
}

std::string lowercaseASCII(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int caseInsensitiveCompare(const std::string& a, const std::string& b) {
    const std::string fa = lowercaseASCII(a), fb = lowercaseASCII(b);
    const size_t n = std::min(fa.size(), fb.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(fa[i]), y = static_cast<unsigned char>(fb[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (fa.size() == fb.size()) return 0;
    return fa.size() < fb.size() ? -1 : 1;
}

std::string componentsJoinedByString(const std::vector<std::string>& parts,
                                     const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

bool containsString(const std::string& text, const std::string& needle) {
    return text.find(needle) != std::string::npos;
}

std::string localizedString(const char* text) { return qv::tr_string(text ? text : ""); }

}  // namespace ns
