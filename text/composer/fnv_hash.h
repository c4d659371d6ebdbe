#pragma once
// 64-bit FNV-1a, the hash of the composer's caches and of the text engine's keyed caches: over
// raw bytes, and over one or two 64-bit words taken least significant byte first.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace svgscene {

[[nodiscard]] inline std::uint64_t fnv1a64(const unsigned char* bytes, std::size_t n,
                                           std::uint64_t h = 0xcbf29ce484222325ull) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

[[nodiscard]] inline std::uint64_t fnv1a64(std::string_view text) {
    return fnv1a64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The word's 8 bytes, least significant first, continuing from `h`.
[[nodiscard]] inline std::uint64_t fnv1a64_word(std::uint64_t word,
                                                std::uint64_t h = 0xcbf29ce484222325ull) {
    for (int i = 0; i < 8; ++i) h = (h ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001b3ull;
    return h;
}

// Hash of a one-word cache key.
struct WordKeyHash {
    std::size_t operator()(std::uint64_t key) const {
        return static_cast<std::size_t>(fnv1a64_word(key));
    }
};

// Hash of a two-word cache key: 16 bytes, the first word first.
struct TwoWordKeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& key) const {
        return static_cast<std::size_t>(fnv1a64_word(key.second, fnv1a64_word(key.first)));
    }
};

}  // namespace svgscene
