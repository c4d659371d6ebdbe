// Small shared helpers of the zip reader and writer: byte readers, message helpers and the one
// entry-name check that reading, writing and extraction all apply.
#include "idml/package/zip/zip_container.h"

#include <cstdio>
#include <string_view>

namespace ucf_zip {

std::uint16_t le16_at(const std::string& bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32_at(const std::string& bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string hex32(std::uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", value);
    return buf;
}

void read_failure(ReadResult& result, const std::string& message) {
    result.ok = false;
    result.error = "ucf_zip: " + message;
    result.entries.clear();
}

void write_failure(WriteResult& result, const std::string& message) {
    result.ok = false;
    result.error = "ucf_zip: " + message;
    result.bytes.clear();
}

bool has_zip64_extra(const std::string& extra) {
    std::size_t pos = 0;
    while (pos + 4 <= extra.size()) {
        if (le16_at(extra, pos) == 0x0001) return true;
        pos += 4 + std::size_t{le16_at(extra, pos + 2)};
    }
    return false;
}

std::string entry_name_problem(const std::string& name) {
    if (name.empty()) return "an entry has an empty path";
    if (name.find('\0') != std::string::npos) {
        std::string shown;
        for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        return "entry path " + quoted(shown) + " contains a NUL byte";
    }
    if (name.find('\\') != std::string::npos)
        return "entry path " + quoted(name) + " uses '\\'; ZIP paths must use '/'";
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (name[0] == '/' || drive) return "entry path " + quoted(name) + " must be archive-relative";
    // Segment by segment; a single trailing "/" marks a folder entry and is fine.
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view seg(name.data() + start, end - start);
        if (seg == "..") return "entry path " + quoted(name) + " must be archive-relative";
        if (seg.empty() || seg == ".")
            return "entry path " + quoted(name) + " has an empty or '.' segment";
        start = end + 1;
    }
    return {};
}

}  // namespace ucf_zip
