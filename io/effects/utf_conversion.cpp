#include "io/effects/utf_conversion.h"

#include <cstring>

#include "foundation/text_encoding.h"

namespace qv {
namespace {

// The foundation's decoder replaces bad input; a strict caller first checks that there is none
// (a lead byte with continuations in the ranges that exclude overlong forms and surrogates).
bool valid_utf8(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            need = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            need = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + std::size_t(need) >= n) return false;  // cut short
        for (int k = 1; k <= need; ++k) {
            const unsigned char c = s[i + std::size_t(k)];
            if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) return false;
        }
        i += std::size_t(need) + 1;
    }
    return true;
}

}  // namespace

std::u16string utf8_to_wstring(const std::string& utf8) {
    const std::size_t n = std::strlen(utf8.c_str());  // stops at the first NUL
    if (n == 0) return {};
    if (!valid_utf8(reinterpret_cast<const unsigned char*>(utf8.data()), n)) return {};
    return to_wide(utf8.substr(0, n));
}

std::string wstring_to_utf8(const std::u16string& wide) {
    if (wide.empty()) return {};
    return to_narrow(wide);
}

}  // namespace qv
