#pragma once
// Decoding UTF-8 one code point at a time, for the font and shaping code that walks text bytes.

#include <cstddef>
#include <cstdint>

namespace gfx {

// The code point at byte i of s (length n), advancing i past it. A malformed or cut sequence
// gives U+FFFD and advances one byte, so every byte is visited and nothing reads past n.
inline std::uint32_t decode_utf8(const char* text, std::size_t n, std::size_t& i) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= n) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = s[i + std::size_t(k)];
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

// True when every byte belongs to a well-formed sequence (no overlong forms, surrogates or
// values past U+10FFFF).
inline bool valid_utf8(const char* text, std::size_t n) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= n) return false;
        std::size_t at = i;
        const std::uint32_t cp = decode_utf8(text, n, at);
        if (at != i + std::size_t(extra) + 1) return false;
        static const std::uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i = at;
    }
    return true;
}

}  // namespace gfx
