// Raw deflate, raw inflate and CRC-32 over zlib. zlib counts its buffers in 32 bits, so every
// stream is fed and drained in chunks; an entry may hold up to 4 GiB.
#include "idml/package/zip/zip_container.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace ucf_zip {

namespace {

constexpr std::uint64_t kChunk = std::uint64_t{1} << 30;
// The first output buffer of an inflate, grown by doubling as the stream yields more.
constexpr std::uint64_t kFirstRoom = std::uint64_t{1} << 16;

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
    return inflate_raw(compressed, declared_size, out, error, nullptr, nullptr);
}

bool inflate_raw(const std::string& compressed, std::uint64_t declared_size, std::string& out,
                 std::string& error, const ReadLimits* guard, std::uint64_t* consumed) {
    out.clear();
    if (consumed) *consumed = 0;
    z_stream zs{};
    int code = inflateInit2(&zs, -15);
    if (code != Z_OK) {
        error = "inflateInit2 failed (zlib code " + std::to_string(code) + ")";
        return false;
    }
    // Output may reach one byte more than declared, so that a stream longer than declared is
    // noticed, and never more. The buffer grows with what the stream yields: the declared size
    // is a bound, not a first allocation, since a hostile archive can declare gigabytes for a
    // stream of a few bytes.
    const std::uint64_t room_limit = declared_size + 1;
    const std::uint64_t first_room = std::max<std::uint64_t>(kFirstRoom, compressed.size() * 4);
    std::uint64_t in_pos = 0, out_pos = 0;
    const std::uint64_t in_size = compressed.size();
    bool bomb = false;
    try {
        out.resize(std::min(room_limit, first_room));
        for (;;) {
            if (out_pos == out.size() && out.size() < room_limit)
                out.resize(std::min(room_limit, out.size() * 2));
            const uInt in_len = chunk_of(in_size - in_pos);
            const uInt out_len = chunk_of(out.size() - out_pos);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + in_pos));
            zs.avail_in = in_len;
            zs.next_out = reinterpret_cast<Bytef*>(out.data() + out_pos);
            zs.avail_out = out_len;
            code = inflate(&zs, Z_NO_FLUSH);
            in_pos += in_len - zs.avail_in;
            out_pos += out_len - zs.avail_out;
            if (code == Z_STREAM_END) break;
            // The ratio counts the compressed bytes the stream has used, not the stored size:
            // bytes after the end of the stream are never read and expand nothing.
            if (guard && out_pos >= guard->ratio_floor && out_pos > guard->max_ratio * in_pos) {
                bomb = true;
                break;
            }
            const bool can_grow = out_pos == out.size() && out.size() < room_limit;
            if (code == Z_BUF_ERROR && can_grow) continue;
            if (code != Z_OK) break;  // no progress possible (input or room ran out)
        }
    } catch (const std::bad_alloc&) {
        inflateEnd(&zs);
        out = std::string();
        error = "cannot allocate " + std::to_string(out_pos) + " of " +
                std::to_string(declared_size) + " bytes to inflate";
        return false;
    }
    inflateEnd(&zs);
    if (consumed) *consumed = in_pos;
    if (bomb) {
        out = std::string();
        error = "inflates to more than " + std::to_string(out_pos) + " bytes from the " +
                std::to_string(in_pos) + " compressed bytes it used (more than " +
                std::to_string(guard->max_ratio) + " times); refusing a likely zip bomb";
        return false;
    }
    if (code != Z_STREAM_END) {
        out = std::string();
        error = "raw deflate stream is corrupt or truncated (zlib code " + std::to_string(code) +
                ", produced " + std::to_string(out_pos) + " of " +
                std::to_string(declared_size) + " bytes)";
        return false;
    }
    if (out_pos != declared_size) {
        out = std::string();
        error = "inflated size " + std::to_string(out_pos) +
                " does not match the declared uncompressed size " +
                std::to_string(declared_size);
        return false;
    }
    out.resize(declared_size);
    return true;
}

}  // namespace ucf_zip
