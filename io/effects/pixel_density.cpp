#include "io/effects/pixel_density.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>

namespace svgexport {
namespace {

std::uint8_t byte_at(const std::string& s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

std::uint32_t be32(const std::string& s, std::size_t i) {
    return (std::uint32_t(byte_at(s, i)) << 24) | (std::uint32_t(byte_at(s, i + 1)) << 16) |
           (std::uint32_t(byte_at(s, i + 2)) << 8) | std::uint32_t(byte_at(s, i + 3));
}

void append_be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

const std::array<std::uint32_t, 256>& crc_table() {
    static std::array<std::uint32_t, 256> table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    });
    return table;
}

std::uint32_t crc32(const std::string& bytes) {
    const auto& table = crc_table();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

bool set_jfif_density(std::string& bytes, double dpi) {
    if (!(dpi > 0)) return true;
    const std::size_t n = bytes.size();
    if (n < 20 || byte_at(bytes, 0) != 0xFF || byte_at(bytes, 1) != 0xD8) return false;
    std::size_t p = 2;
    while (p + 4 <= n) {
        if (byte_at(bytes, p) != 0xFF) return false;
        const std::uint8_t m = byte_at(bytes, p + 1);
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            p += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return false;
        const std::size_t s = (std::size_t(byte_at(bytes, p + 2)) << 8) | byte_at(bytes, p + 3);
        if (s < 2) return false;
        const std::size_t next = p + 2 + s;
        if (next > n) return false;
        if (m == 0xE0 && s >= 16 && bytes.compare(p + 4, 4, "JFIF") == 0 &&
            byte_at(bytes, p + 8) == 0) {
            const double clamped = std::clamp(std::round(dpi), 1.0, 65535.0);
            const auto d = static_cast<std::uint32_t>(clamped);
            bytes[p + 11] = 1;
            bytes[p + 12] = static_cast<char>(d >> 8);
            bytes[p + 13] = static_cast<char>(d & 0xFF);
            bytes[p + 14] = static_cast<char>(d >> 8);
            bytes[p + 15] = static_cast<char>(d & 0xFF);
            return true;
        }
        p = next;
    }
    return false;
}

bool set_png_density(std::string& bytes, double dpi) {
    if (!(dpi > 0)) return true;
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    if (bytes.size() < 20 || bytes.compare(0, 8, kSignature, 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    const std::uint64_t b = 20 + std::uint64_t(be32(bytes, 8));
    if (b > bytes.size()) return false;

    std::size_t c = static_cast<std::size_t>(b);
    while (c + 12 <= bytes.size()) {
        const std::uint64_t d = be32(bytes, c);
        if (d > bytes.size() || c + d + 12 > bytes.size()) break;
        if (bytes.compare(c + 4, 4, "IDAT") == 0) break;
        if (bytes.compare(c + 4, 4, "pHYs") == 0) {
            bytes.erase(c, static_cast<std::size_t>(d + 12));
            continue;
        }
        c += static_cast<std::size_t>(d + 12);
    }

    const double ppm = std::nearbyint(std::clamp(dpi / 0.0254, 1.0, 4294967295.0));
    const auto v = static_cast<std::uint32_t>(ppm);
    std::string body = "pHYs";
    append_be32(body, v);
    append_be32(body, v);
    body += '\x01';
    std::string chunk;
    append_be32(chunk, 9);
    chunk += body;
    append_be32(chunk, crc32(body));
    bytes.insert(static_cast<std::size_t>(b), chunk);
    return true;
}

}  // namespace svgexport
