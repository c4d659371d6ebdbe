// Small shared helpers of the zip reader and writer: byte readers, message helpers and the one
// entry-name check that reading, writing and extraction all apply.
#include "idml/package/zip/zip_container.h"

#include <cstdio>
#include <unordered_map>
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

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF are not).
std::size_t utf8_sequence(const std::string& s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
    else return 0;
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000)) return 0;  // overlong
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string shown_name(const std::string& name) {
    std::string shown;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            shown += c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            shown += buf;
        }
    }
    return shown;
}

std::string case_folded(const std::string& name) {
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::string case_clash(const std::string& name, const std::string& earlier) {
    return "entry path " + quoted(shown_name(name)) + " differs only in case from " +
           quoted(shown_name(earlier));
}

std::string entry_name_creation_problem(const std::string& name) {
    if (std::string problem = entry_name_problem(name); !problem.empty()) return problem;
    for (std::size_t at = 0; at < name.size();) {
        const auto b = static_cast<unsigned char>(name[at]);
        if (b < 0x20 || b == 0x7F)
            return "entry path " + quoted(shown_name(name)) + " contains a control character";
        const std::size_t length = utf8_sequence(name, at);
        if (length == 0)
            return "entry path " + quoted(shown_name(name)) + " is not valid UTF-8";
        if (b == 0xC2 && static_cast<unsigned char>(name[at + 1]) <= 0x9F)  // U+0080..U+009F
            return "entry path " + quoted(shown_name(name)) + " contains a control character";
        at += length;
    }
    return {};
}

}  // namespace ucf_zip
