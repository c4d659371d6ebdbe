#pragma once
// Bounds-checked little- and big-endian reads from a byte buffer, for the container parsers of
// the image layer. Every offset is checked in 64 bits; a read past the end answers 0.

#include <cstddef>
#include <cstdint>

namespace gfx {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;

    bool has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size && count <= size - offset;
    }
    std::uint32_t u8(std::uint64_t o) const { return has(o, 1) ? data[o] : 0; }
    std::uint32_t le16(std::uint64_t o) const {
        return has(o, 2) ? data[o] | (data[o + 1] << 8) : 0;
    }
    std::uint32_t le32(std::uint64_t o) const {
        return has(o, 4) ? data[o] | (data[o + 1] << 8) | (data[o + 2] << 16) |
                               (std::uint32_t{data[o + 3]} << 24)
                         : 0;
    }
    std::uint32_t be16(std::uint64_t o) const {
        return has(o, 2) ? (data[o] << 8) | data[o + 1] : 0;
    }
    std::uint32_t be32(std::uint64_t o) const {
        return has(o, 4) ? (std::uint32_t{data[o]} << 24) | (data[o + 1] << 16) |
                               (data[o + 2] << 8) | data[o + 3]
                         : 0;
    }
};

}  // namespace gfx
