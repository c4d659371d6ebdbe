#pragma once
// Helpers for the package tests: entries made in one line, byte patches of written archives, and
// the zip fixtures written by other producers (tests/idml/make_zip_fixtures.py).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "idml/zip_container.h"

namespace qv::test::zipfx {

inline ucf_zip::Entry entry(const std::string& path, const std::string& data) {
    ucf_zip::Entry e;
    e.path = path;
    e.data = data;
    return e;
}

inline ucf_zip::Entry mimetype_entry(const std::string& media = ucf_zip::kIdmlMediaType) {
    ucf_zip::Entry e = entry("mimetype", media);
    e.compression = ucf_zip::Compression::Stored;
    return e;
}

inline void put16_at(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

inline void put32_at(std::string& b, std::size_t at, std::uint32_t v) {
    put16_at(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16_at(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Replaces every occurrence of `from` by the same-length `to`.
inline void patch_all(std::string& b, const std::string& from, const std::string& to) {
    for (std::size_t at = b.find(from); at != std::string::npos; at = b.find(from, at + 1))
        b.replace(at, from.size(), to);
}

// Writes stream.idml, infozip.idml (when the zip command exists), quirks.idml and duplicate.zip.
inline bool make_fixtures(const std::string& folder) {
    const std::string cmd = "python3 '" QV_SOURCE_DIR "/tests/idml/make_zip_fixtures.py' '" +
                            folder + "'";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace qv::test::zipfx
