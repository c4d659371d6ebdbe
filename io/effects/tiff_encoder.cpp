#include "io/effects/tiff_encoder.h"

#include <cmath>
#include <cstring>

namespace svgexport {
namespace {

constexpr std::uint32_t kClear = 256;
constexpr std::uint32_t kEnd = 257;
constexpr std::uint32_t kTableLimit = 4094;
constexpr std::size_t kSlots = 8192;
constexpr std::uint64_t kMaxFile = 0xFFFF0000ull;

std::size_t home_slot(std::uint32_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B1u) >> 19);
}

void append_u16le(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put_u32le(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void entry(std::string& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
           std::uint32_t value) {
    append_u16le(out, tag);
    append_u16le(out, type);
    append_u32le(out, count);
    if (type == 3 && count == 1) {
        append_u16le(out, static_cast<std::uint16_t>(value));
        append_u16le(out, 0);
    } else {
        append_u32le(out, value);
    }
}

std::uint32_t gcd(std::uint32_t a, std::uint32_t b) {
    while (b != 0) {
        std::uint32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// The resolution as numerator and denominator; 72/1 for what no reader could use.
void resolution_rational(double dpi, std::uint32_t& num, std::uint32_t& den) {
    if (!std::isfinite(dpi) || !(dpi > 0) || dpi > 400000) dpi = 72;
    if (dpi == std::floor(dpi)) {
        num = static_cast<std::uint32_t>(dpi);
        den = 1;
        return;
    }
    const auto n = static_cast<std::uint32_t>(std::nearbyint(dpi * 10000));
    const std::uint32_t g = gcd(n, 10000);
    if (g > 1) {
        num = n / g;
        den = 10000 / g;
    } else {
        num = n;
        den = 10000;
    }
}

bool fail(std::string* error, const char* message) {
    if (error) *error = message;
    return false;
}

}  // namespace

void append_u32le(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

LzwEncoder::LzwEncoder(std::string& out) : output(out), keys(kSlots, -1), codes(kSlots, 0) {}

void LzwEncoder::reset() {
    width = 9;
    max_code = 511;
    next_code = 258;
    std::fill(keys.begin(), keys.end(), -1);
}

void LzwEncoder::put_code(std::uint32_t code) {
    bit_buffer = (bit_buffer << width) | code;
    bit_count += width;
    while (bit_count >= 8) {
        bit_count -= 8;
        output += static_cast<char>((bit_buffer >> bit_count) & 0xFF);
    }
    bit_buffer = bit_count == 0 ? 0 : (bit_buffer & ((1u << bit_count) - 1));
}

void LzwEncoder::flush() {
    if (bit_count > 0) output += static_cast<char>((bit_buffer << (8 - bit_count)) & 0xFF);
    bit_buffer = 0;
    bit_count = 0;
}

void LzwEncoder::encode(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) {
        put_code(kClear);
        put_code(kEnd);
        flush();
        return;
    }
    put_code(kClear);
    reset();
    std::uint32_t prefix = bytes[0];
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        const std::uint32_t key = (prefix << 8) | b;
        std::size_t slot = home_slot(key);
        bool found = false;
        while (keys[slot] != -1) {
            if (static_cast<std::uint32_t>(keys[slot]) == key) {
                found = true;
                break;
            }
            slot = (slot + 1) & (kSlots - 1);
        }
        if (found) {
            prefix = codes[slot];
            continue;
        }
        put_code(prefix);
        keys[slot] = static_cast<std::int32_t>(key);
        codes[slot] = static_cast<std::uint16_t>(next_code++);
        prefix = b;
        if (next_code >= kTableLimit) {
            put_code(kClear);
            reset();
        } else if (next_code > max_code) {
            ++width;
            max_code = (1u << width) - 1;
        }
    }
    put_code(prefix);
    // The decoder adds a table entry for the final code too, so the width may have to grow
    // (or the table restart) before the end code is written.
    if (next_code + 1 == kTableLimit) {
        put_code(kClear);
        width = 9;
    } else if (next_code + 1 > max_code) {
        ++width;
    }
    put_code(kEnd);
    flush();
}

bool encode_tiff_rgba(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                      std::size_t stride, double dpi, std::string& out, std::string* error) {
    if (pixels == nullptr || width < 1 || height < 1) return fail(error, "bad raster");
    const std::size_t row_bytes = std::size_t(width) * 4;
    if (stride < row_bytes) return fail(error, "CGImageCreate");

    std::size_t rows_per_strip = row_bytes >= 8192 ? 1 : 8192 / row_bytes;
    if (rows_per_strip > std::size_t(height)) rows_per_strip = std::size_t(height);
    const std::size_t strips = (std::size_t(height) + rows_per_strip - 1) / rows_per_strip;

    std::string data;
    std::vector<std::uint32_t> offsets, counts;
    offsets.reserve(strips);
    counts.reserve(strips);
    std::vector<std::uint8_t> strip;
    for (std::size_t s = 0; s < strips; ++s) {
        const std::size_t first = s * rows_per_strip;
        const std::size_t rows = std::min(rows_per_strip, std::size_t(height) - first);
        strip.resize(rows * row_bytes);
        for (std::size_t r = 0; r < rows; ++r)
            std::memcpy(strip.data() + r * row_bytes, pixels + (first + r) * stride, row_bytes);
        const std::size_t before = data.size();
        LzwEncoder lzw(data);
        lzw.encode(strip.data(), strip.size());
        if (data.size() > kMaxFile) return fail(error, "TIFF larger than 4 GB");
        offsets.push_back(static_cast<std::uint32_t>(before + 8));
        counts.push_back(static_cast<std::uint32_t>(data.size() - before));
        if (data.size() % 2 == 1) data += '\0';
    }

    std::uint32_t num = 72, den = 1;
    resolution_rational(dpi, num, den);

    std::string file;
    file.reserve(strips * 8 + data.size() + 512);
    file += "II";
    file += '\x2A';
    file += '\0';
    append_u32le(file, 0);
    file += data;
    const auto bits_at = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 4; ++i) append_u16le(file, 8);
    const auto resolution_at = static_cast<std::uint32_t>(file.size());
    for (int i = 0; i < 2; ++i) {
        append_u32le(file, num);
        append_u32le(file, den);
    }
    std::uint32_t offsets_at = offsets[0], counts_at = counts[0];
    if (strips >= 2) {
        offsets_at = static_cast<std::uint32_t>(file.size());
        for (auto v : offsets) append_u32le(file, v);
        counts_at = static_cast<std::uint32_t>(file.size());
        for (auto v : counts) append_u32le(file, v);
    }
    if (file.size() % 2 == 1) file += '\0';
    if (file.size() > kMaxFile) return fail(error, "TIFF larger than 4 GB");

    put_u32le(file, 4, static_cast<std::uint32_t>(file.size()));
    append_u16le(file, 15);
    const auto n = static_cast<std::uint32_t>(strips);
    entry(file, 256, 4, 1, static_cast<std::uint32_t>(width));
    entry(file, 257, 4, 1, static_cast<std::uint32_t>(height));
    entry(file, 258, 3, 4, bits_at);
    entry(file, 259, 3, 1, 5);
    entry(file, 262, 3, 1, 2);
    entry(file, 273, 4, n, offsets_at);
    entry(file, 274, 3, 1, 1);
    entry(file, 277, 3, 1, 4);
    entry(file, 278, 4, 1, static_cast<std::uint32_t>(rows_per_strip));
    entry(file, 279, 4, n, counts_at);
    entry(file, 282, 5, 1, resolution_at);
    entry(file, 283, 5, 1, resolution_at + 8);
    entry(file, 284, 3, 1, 1);
    entry(file, 296, 3, 1, 2);
    entry(file, 338, 3, 1, 2);
    append_u32le(file, 0);
    out = std::move(file);
    return true;
}

bool encode_tiff(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                 std::size_t stride, double dpi, std::string& out, std::string* error) {
    std::string scratch;
    if (!encode_tiff_rgba(pixels, width, height, stride, dpi, scratch, error)) return false;
    out = std::move(scratch);
    return true;
}

}  // namespace svgexport
