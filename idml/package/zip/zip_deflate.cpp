// Raw deflate, raw inflate and CRC-32 over zlib. zlib counts its buffers in 32 bits, so every
// stream is fed and drained in chunks; an entry may hold up to 4 GiB.
#include "idml/package/zip/zip_container.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace ucf_zip {

namespace {

constexpr std::uint64_t kChunk = std::uint64_t{1} << 30;

uInt chunk_of(std::uint64_t remaining) {
    return static_cast<uInt>(std::min<std::uint64_t>(remaining, kChunk));
}

}  // namespace

std::uint32_t entry_crc32(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

bool deflate_raw(const std::string& data, std::string& out, std::string& error) {
    z_stream zs{};
    int code = deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) {
        error = "deflateInit2 failed (zlib code " + std::to_string(code) + ")";
        return false;
    }
    try {
        out.assign(deflateBound(&zs, data.size()) + 16, '\0');
    } catch (const std::bad_alloc&) {
        deflateEnd(&zs);
        error = "deflate could not allocate its output for " + std::to_string(data.size()) +
                " bytes";
        return false;
    }
    std::uint64_t in_pos = 0, out_pos = 0;
    const std::uint64_t in_size = data.size(), out_size = out.size();
    for (;;) {
        const uInt in_len = chunk_of(in_size - in_pos);
        const uInt out_len = chunk_of(out_size - out_pos);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + in_pos));
        zs.avail_in = in_len;
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + out_pos);
        zs.avail_out = out_len;
        const bool last = in_pos + in_len == in_size;
        code = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        in_pos += in_len - zs.avail_in;
        out_pos += out_len - zs.avail_out;
        if (code == Z_STREAM_END) break;
        const bool progressed = zs.avail_in < in_len || zs.avail_out < out_len;
        if ((code != Z_OK && code != Z_BUF_ERROR) || !progressed || out_pos == out_size) {
            deflateEnd(&zs);
            out.clear();
            error = "deflate did not finish (zlib code " + std::to_string(code) + ")";
            return false;
        }
    }
    deflateEnd(&zs);
    out.resize(out_pos);
    return true;
}

bool inflate_raw(const std::string& compressed, std::uint64_t declared_size, std::string& out,
                 std::string& error) {
    out.clear();
    z_stream zs{};
    int code = inflateInit2(&zs, -15);
    if (code != Z_OK) {
        error = "inflateInit2 failed (zlib code " + std::to_string(code) + ")";
        return false;
    }
    // One byte more than declared, so that a stream longer than declared is noticed; output is
    // never allowed past it, whatever the stream holds.
    try {
        out.assign(declared_size + 1, '\0');
    } catch (const std::bad_alloc&) {
        inflateEnd(&zs);
        error = "cannot allocate " + std::to_string(declared_size) + " bytes to inflate";
        return false;
    }
    std::uint64_t in_pos = 0, out_pos = 0;
    const std::uint64_t in_size = compressed.size(), out_size = out.size();
    for (;;) {
        const uInt in_len = chunk_of(in_size - in_pos);
        const uInt out_len = chunk_of(out_size - out_pos);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + in_pos));
        zs.avail_in = in_len;
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + out_pos);
        zs.avail_out = out_len;
        code = inflate(&zs, Z_NO_FLUSH);
        in_pos += in_len - zs.avail_in;
        out_pos += out_len - zs.avail_out;
        if (code == Z_STREAM_END) break;
        if (code != Z_OK) break;  // Z_BUF_ERROR: no progress possible (input or room ran out)
    }
    inflateEnd(&zs);
    if (code != Z_STREAM_END) {
        out.clear();
        error = "raw deflate stream is corrupt or truncated (zlib code " + std::to_string(code) +
                ", produced " + std::to_string(out_pos) + " of " +
                std::to_string(declared_size) + " bytes)";
        return false;
    }
    if (out_pos != declared_size) {
        out.clear();
        error = "inflated size " + std::to_string(out_pos) +
                " does not match the declared uncompressed size " +
                std::to_string(declared_size);
        return false;
    }
    out.resize(declared_size);
    return true;
}

}  // namespace ucf_zip
