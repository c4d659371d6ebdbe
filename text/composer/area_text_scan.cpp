// Lenient decoding, counting and run overlap over area text.
#include "text/composer/area_text_scan.h"

#include <algorithm>

namespace svgscene {
namespace {

// The continuation bytes a lead byte asks for: 1, 2 or 3; 0 for any other byte.
int continuation_count(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return 0;
}

// The length of the well-formed sequence at `offset` (1 for a byte that stands for itself),
// and its code point.
std::size_t sequence_at(std::string_view text, std::size_t offset, std::uint32_t& cp) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    cp = lead;
    const int extra = continuation_count(lead);
    if (extra == 0 || text.size() - offset <= static_cast<std::size_t>(extra)) return 1;
    std::uint32_t value = lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[offset + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) return 1;
        value = (value << 6) | (c & 0x3Fu);
    }
    cp = value;
    return static_cast<std::size_t>(extra) + 1;
}

}  // namespace

std::uint32_t decode_utf8(std::string_view text, std::size_t& offset) {
    if (offset >= text.size()) return 0;
    std::uint32_t cp = 0;
    offset += sequence_at(text, offset, cp);
    return cp;
}

std::uint32_t decode_utf8_checked(std::string_view text, std::size_t offset) {
    return decode_utf8(text, offset);
}

std::size_t count_code_points(std::string_view text) {
    std::size_t n = 0;
    std::uint32_t cp = 0;
    for (std::size_t at = 0; at < text.size(); ++n) at += sequence_at(text, at, cp);
    return n;
}

std::vector<RunPiece> runs_overlapping(const std::vector<std::size_t>& bounds, std::size_t start,
                                       std::size_t end) {
    std::vector<RunPiece> out;
    if (bounds.size() < 2 || start >= end) return out;
    const auto first_after = std::upper_bound(bounds.begin(), bounds.end(), start);
    if (first_after == bounds.end()) return out;  // at or after the last bound
    std::size_t r = first_after == bounds.begin()
                        ? 0
                        : static_cast<std::size_t>(first_after - bounds.begin()) - 1;
    for (; r + 1 < bounds.size() && bounds[r] < end; ++r) {
        const std::size_t s = std::max(bounds[r], start);
        const std::size_t e = std::min(bounds[r + 1], end);
        if (s < e) out.push_back({r, s, e});
    }
    return out;
}

}  // namespace svgscene
