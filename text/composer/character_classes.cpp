// Character class tables and tests.
#include "text/composer/character_classes.h"

#include <algorithm>

namespace svgscene {

bool is_wide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x2FF0 && c <= 0x31BF) || (c >= 0x31F0 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}

const std::vector<std::uint32_t>& kinsoku_default_no_start() {
    static const std::vector<std::uint32_t> set = [] {
        std::vector<std::uint32_t> v = {
            0x203C, 0x2047, 0x2048, 0x2049, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D,
            0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301C, 0x301E, 0x301F, 0x303B,
            0x309B, 0x309C, 0x309D, 0x309E, 0x30A0, 0x30FB, 0x30FD, 0x30FE, 0xFE10, 0xFE11,
            0xFE12, 0xFE13, 0xFE14, 0xFE15, 0xFE16, 0xFE18, 0xFE36, 0xFE38, 0xFE3A, 0xFE3C,
            0xFE3E, 0xFE40, 0xFE42, 0xFE44, 0xFE48, 0xFE50, 0xFE52, 0xFE54, 0xFE55, 0xFE56,
            0xFE57, 0xFE5A, 0xFE5C, 0xFE5E, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B,
            0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64, 0xFF65, 0xFF9E, 0xFF9F};
        std::sort(v.begin(), v.end());
        return v;
    }();
    return set;
}

bool in_default_no_start(std::uint32_t c) {
    if (c <= 0x1FFF) return false;
    const auto& set = kinsoku_default_no_start();
    return std::binary_search(set.begin(), set.end(), c);
}

bool soft_hyphen_at(std::string_view text, std::size_t offset) {
    return offset < text.size() && text.size() - offset > 1 &&
           static_cast<unsigned char>(text[offset]) == 0xC2 &&
           static_cast<unsigned char>(text[offset + 1]) == 0xAD;
}

std::size_t breaking_space_length(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[offset + k]); };
    const std::size_t left = text.size() - offset;
    const unsigned char b = at(0);
    if (b == 0x09 || b == 0x0B || b == 0x0C || b == 0x0D || b == 0x20) return 1;
    if (b == 0xC2) return left >= 2 && at(1) == 0x85 ? 2 : 0;
    if (left < 3) return 0;
    if (b == 0xE1) return at(1) == 0x9A && at(2) == 0x80 ? 3 : 0;
    if (b == 0xE2 && at(1) == 0x80) return at(2) >= 0x80 && at(2) <= 0x8B && at(2) != 0x87 ? 3 : 0;
    if (b == 0xE2) return at(1) == 0x81 && at(2) == 0x9F ? 3 : 0;
    if (b == 0xE3) return at(1) == 0x80 && at(2) == 0x80 ? 3 : 0;
    return 0;
}

bool kinsoku_customised(const KinsokuSpec& spec) {
    const auto present = [](const std::shared_ptr<const CodePointSet>& s) {
        return s && !s->empty();
    };
    return present(spec.no_begin) || present(spec.no_end) || present(spec.no_separate) ||
           present(spec.hanging);
}

std::size_t skip_breaking_spaces(std::string_view text, std::size_t offset, std::size_t to) {
    while (offset < to) {
        const std::size_t n = breaking_space_length(text, offset);
        if (n == 0) break;
        offset += n;
    }
    return offset;
}

}  // namespace svgscene
