#pragma once
// Baseline TIFF writer for rendered pages: 8-bit RGBA with unassociated alpha, LZW-compressed
// strips of about 8 KiB, resolution in dots per inch. Used by the raster page exporter.

#include <cstdint>
#include <string>
#include <vector>

namespace svgexport {

// TIFF LZW (codes most significant bit first, 9 to 12 bits, Clear before the table fills).
// Appends to `output`, which it borrows for its whole life. One strip per encoder.
class LzwEncoder {
public:
    explicit LzwEncoder(std::string& output);

    // Compresses one strip: Clear, the codes, end of information, flushed to a whole byte.
    void encode(const std::uint8_t* bytes, std::size_t length);
    void put_code(std::uint32_t code);
    // Back to 9-bit codes and an empty table; the bit buffer is kept.
    void reset();

private:
    void flush();

    std::string& output;
    std::uint32_t width = 9;
    std::uint32_t max_code = 511;
    std::uint32_t next_code = 258;
    std::uint32_t bit_buffer = 0;
    std::uint32_t bit_count = 0;
    std::vector<std::int32_t> keys;
    std::vector<std::uint16_t> codes;
};

void append_u32le(std::string& out, std::uint32_t value);

// Builds the file. On failure `out` is untouched and `error` (when given) holds "bad raster",
// "CGImageCreate" or "TIFF larger than 4 GB".
[[nodiscard]] bool encode_tiff_rgba(const std::uint8_t* pixels, std::int32_t width,
                                    std::int32_t height, std::size_t stride, double dpi,
                                    std::string& out, std::string* error);
[[nodiscard]] bool encode_tiff(const std::uint8_t* pixels, std::int32_t width,
                               std::int32_t height, std::size_t stride, double dpi,
                               std::string& out, std::string* error);

}  // namespace svgexport
