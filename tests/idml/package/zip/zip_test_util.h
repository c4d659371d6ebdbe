#pragma once
// Helpers for the package tests: entries made in one line, byte patches of written archives, and
// the zip fixtures written by other producers (tests/idml/package/zip/make_zip_fixtures.py).

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "idml/package/zip/zip_container.h"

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
    const std::string cmd = "python3 '" QV_SOURCE_DIR "/tests/idml/package/zip/make_zip_fixtures.py' '" +
                            folder + "'";
    return std::system(cmd.c_str()) == 0;
}

inline const char* kContainerXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "\t<rootfiles>\n\t\t<rootfile full-path=\"designmap.xml\" media-type=\"text/xml\"/>\n"
    "\t</rootfiles>\n</container>\n";

inline std::string designmap_xml(const std::string& dom_version = "19.0") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
           "DOMVersion=\"" + dom_version + "\" Self=\"d\">\n"
           "\t<idPkg:Story src=\"Stories/Story_u1a.xml\"/>\n</Document>\n";
}

inline std::string story_xml(const std::string& self, const std::string& text) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
           "DOMVersion=\"19.0\">\n\t<Story Self=\"" + self + "\">\n\t\t<Content>" + text +
           "</Content>\n\t</Story>\n</idPkg:Story>\n";
}

// An archive of the mimetype entry followed by the given parts, in that order.
inline std::string package_bytes(const std::vector<std::pair<std::string, std::string>>& parts) {
    std::vector<ucf_zip::Entry> entries{mimetype_entry()};
    for (const auto& [path, text] : parts) entries.push_back(entry(path, text));
    return ucf_zip::write_idml_archive(entries).bytes;
}

// A small well-formed package: container, designmap and one story.
inline std::string minimal_package(const std::string& dom_version = "19.0") {
    return package_bytes({{"META-INF/container.xml", kContainerXml},
                          {"designmap.xml", designmap_xml(dom_version)},
                          {"Stories/Story_u1a.xml", story_xml("u1a", "Hello")}});
}

// One entry of a zip written the way general tools write them, in any order.
struct RawEntry {
    std::string path;
    std::string data;
    bool deflate = true;
    std::string extra;  // local and central extra field
};

// A zip archive of `entries` in the given order, with no UCF rule applied (the mimetype entry
// may be anywhere, compressed, or missing).
inline std::string raw_zip(const std::vector<RawEntry>& entries) {
    auto put16 = [](std::string& b, std::uint32_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::string& b, std::uint32_t v) {
        put16(b, v & 0xFFFF);
        put16(b, v >> 16);
    };
    std::string out, central;
    for (const RawEntry& e : entries) {
        std::string payload = e.data, error;
        if (e.deflate && !ucf_zip::deflate_raw(e.data, payload, error)) return {};
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = ucf_zip::entry_crc32(e.data);
        const std::uint32_t method = e.deflate ? 8 : 0;
        for (std::string* header : {&out, &central}) {
            const bool local = header == &out;
            put32(*header, local ? 0x04034b50 : 0x02014b50);
            if (!local) put16(*header, 20);
            put16(*header, 20);
            put16(*header, 0);
            put16(*header, method);
            put16(*header, 0);
            put16(*header, 0x5821);
            put32(*header, crc);
            put32(*header, static_cast<std::uint32_t>(payload.size()));
            put32(*header, static_cast<std::uint32_t>(e.data.size()));
            put16(*header, static_cast<std::uint32_t>(e.path.size()));
            put16(*header, static_cast<std::uint32_t>(e.extra.size()));
            if (!local) {
                put16(*header, 0);
                put16(*header, 0);
                put16(*header, 0);
                put32(*header, 0);
                put32(*header, offset);
            }
            *header += e.path + e.extra;
            if (local) *header += payload;
        }
    }
    const auto cd_offset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cd_offset);
    put16(out, 0);
    return out;
}

// An entry whose stored bytes are `stream` (a raw deflate stream of `data`) followed by `junk`:
// bytes after the end of the stream that a reader never needs.
inline ucf_zip::Entry padded_entry(const std::string& path, const std::string& data,
                                   std::size_t junk) {
    ucf_zip::Entry e = entry(path, data);
    std::string stream, error;
    if (!ucf_zip::deflate_raw(data, stream, error)) return e;
    e.original_compressed = stream + std::string(junk, '\x5a');
    e.crc32 = ucf_zip::entry_crc32(data);
    return e;
}

// A "Vm...:" line of /proc/self/status in KiB, or -1.
inline long proc_status_kib(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, n) == 0) value = std::atol(line + n);
    std::fclose(status);
    return value;
}

// Runs `work` in a child process and answers how far the child's resident memory rose above
// what it started with, in MiB; -1 when `work` answered false (it did not see what it should)
// or the child did not end normally. What the parent had resident is not counted.
inline long child_peak_mib(const std::function<bool()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::close(channel[0]);
        // Resets the peak to what is resident now (Linux 4.0 and later).
        if (FILE* reset = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", reset);
            std::fclose(reset);
        }
        const long start = proc_status_kib("VmRSS:");
        const bool ok = work();
        const long peak = proc_status_kib("VmHWM:");
        const std::string text = std::to_string((peak - start) / 1024);
        (void)!::write(channel[1], text.data(), text.size());
        ::_exit(ok && start >= 0 && peak >= 0 ? 0 : 1);
    }
    ::close(channel[1]);
    char buffer[32] = {};
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer - 1);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0) return -1;
    return std::atol(buffer);
}

}  // namespace qv::test::zipfx
