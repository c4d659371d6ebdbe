#pragma once
// The 64-bit mixing step behind the story fingerprints (chain digest, layout key): an FNV-style
// multiply with a shift fold per 64-bit word. Deterministic for equal inputs within one run.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace idml::proxy {

inline constexpr std::uint64_t kLayoutHashSeed = 0x14650fb0739d0383ULL;
inline constexpr std::uint64_t kLayoutHashPrime = 0x100000001b3ULL;

[[nodiscard]] inline std::uint64_t mix_word(std::uint64_t h, std::uint64_t w) {
    h ^= w;
    h *= kLayoutHashPrime;
    return h ^ (h >> 29);
}

[[nodiscard]] inline std::uint64_t mix_integer(std::uint64_t h, std::int64_t v) {
    return mix_word(h, static_cast<std::uint64_t>(v));
}

[[nodiscard]] inline std::uint64_t mix_count(std::uint64_t h, std::size_t n) {
    return mix_word(h, static_cast<std::uint64_t>(n));
}

[[nodiscard]] inline std::uint64_t mix_flag(std::uint64_t h, bool b) { return mix_word(h, b ? 1 : 0); }

[[nodiscard]] inline std::uint64_t mix_real(std::uint64_t h, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return mix_word(h, bits);
}

// Whole 8-byte groups as little-endian words, then the tail byte by byte without the fold.
[[nodiscard]] inline std::uint64_t mix_bytes(std::uint64_t h, const char* data, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w = 0;
        for (int k = 7; k >= 0; --k) w = (w << 8) | p[i + static_cast<std::size_t>(k)];
        h = mix_word(h, w);
    }
    for (; i < n; ++i) {
        h ^= p[i];
        h *= kLayoutHashPrime;
    }
    return h;
}

[[nodiscard]] inline std::uint64_t mix_text(std::uint64_t h, std::string_view s) {
    h = mix_bytes(h, s.data(), s.size());
    return mix_count(h, s.size());
}

}  // namespace idml::proxy
