#include "foundation/base64.h"

#include <array>
#include <cstdint>

namespace qvwin {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kSkip = 0xFF;
constexpr std::uint8_t kForeign = 0xFE;

constexpr std::array<std::uint8_t, 256> make_table() {
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t) v = kForeign;
    for (char c : {'=', ' ', '\t', '\r', '\n'}) t[static_cast<unsigned char>(c)] = kSkip;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}
constexpr auto kTable = make_table();

}  // namespace

std::string base64_encode(const std::string& bytes) {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0, n = bytes.size();
    for (; i + 3 <= n; i += 3) {
        std::uint32_t v = (s[i] << 16) | (s[i + 1] << 8) | s[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (n - i == 1) {
        std::uint32_t v = s[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (n - i == 2) {
        std::uint32_t v = (s[i] << 16) | (s[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

namespace {

// The one decoding loop: lenient skips every byte outside the alphabet, strict only "=" and
// blanks, and stops with false at any other.
bool decode(const std::string& text, bool strict, std::string& out) {
    out.clear();
    out.reserve(text.size() * 3 / 4 + 3);
    std::uint32_t acc = 0;
    int pending = 0;
    for (unsigned char c : text) {
        std::uint8_t v = kTable[c];
        if (v == kForeign && strict) {
            out.clear();
            return false;
        }
        if (v == kSkip || v == kForeign) continue;
        acc = (acc << 6) | v;
        pending += 6;
        if (pending >= 8) {
            pending -= 8;
            out += static_cast<char>((acc >> pending) & 0xFF);
            acc &= (1u << pending) - 1;  // keep only the pending bits
        }
    }
    return true;
}

}  // namespace

std::string base64_decode(const std::string& text) {
    std::string out;
    decode(text, false, out);
    return out;
}

bool base64_decode_strict(const std::string& text, std::string& out) {
    return decode(text, true, out);
}

}  // namespace qvwin
