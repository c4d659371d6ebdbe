#include "text/story/bidi_text.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>

#include "text/story/nested_styles.h"

namespace idml::proxy {

std::int32_t bidi_class(std::uint32_t code_point) {
    if (code_point > 0x10FFFF) return 0;
    // Ours by ICU's UCharDirection, in ICU's order.
    static constexpr std::int32_t kByIcu[] = {
        0,   // U_LEFT_TO_RIGHT
        1,   // U_RIGHT_TO_LEFT
        3,   // U_EUROPEAN_NUMBER
        4,   // U_EUROPEAN_NUMBER_SEPARATOR
        5,   // U_EUROPEAN_NUMBER_TERMINATOR
        6,   // U_ARABIC_NUMBER
        7,   // U_COMMON_NUMBER_SEPARATOR
        10,  // U_BLOCK_SEPARATOR
        11,  // U_SEGMENT_SEPARATOR
        12,  // U_WHITE_SPACE_NEUTRAL
        13,  // U_OTHER_NEUTRAL
        14,  // U_LEFT_TO_RIGHT_EMBEDDING
        15,  // U_LEFT_TO_RIGHT_OVERRIDE
        2,   // U_RIGHT_TO_LEFT_ARABIC
        16,  // U_RIGHT_TO_LEFT_EMBEDDING
        17,  // U_RIGHT_TO_LEFT_OVERRIDE
        18,  // U_POP_DIRECTIONAL_FORMAT
        8,   // U_DIR_NON_SPACING_MARK
        9,   // U_BOUNDARY_NEUTRAL
        21,  // U_FIRST_STRONG_ISOLATE
        19,  // U_LEFT_TO_RIGHT_ISOLATE
        20,  // U_RIGHT_TO_LEFT_ISOLATE
        22,  // U_POP_DIRECTIONAL_ISOLATE
    };
    const auto d = static_cast<std::size_t>(u_charDirection(static_cast<UChar32>(code_point)));
    return d < std::size(kByIcu) ? kByIcu[d] : 13;
}

bool is_right_to_left_class(std::int32_t code) { return code == 1 || code == 2 || code == 6; }

std::pair<std::uint32_t, std::size_t> bidi_decode_utf8(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return {0, offset};
    std::size_t length = 1;
    const std::uint32_t cp = decode_utf8_at(text, offset, length);
    return {cp, offset + length};
}

bool has_right_to_left(std::string_view text) {
    // Hebrew is the first right-to-left script, at U+0590 (lead byte 0xD6).
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 0xD5; }))
        return false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, next] = bidi_decode_utf8(text, at);
        if (is_right_to_left_class(bidi_class(cp))) return true;
        at = next;
    }
    return false;
}

namespace {

struct BidiCloser {
    void operator()(UBiDi* b) const { ubidi_close(b); }
};

void append_utf16(std::uint32_t cp, std::vector<UChar>& units) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        units.push_back(static_cast<UChar>(0xD800 + (cp >> 10)));
        units.push_back(static_cast<UChar>(0xDC00 + (cp & 0x3FF)));
    } else {
        units.push_back(static_cast<UChar>(cp));
    }
}

}  // namespace

std::vector<std::uint8_t> paragraph_bidi_levels(std::string_view text, bool right_to_left,
                                                const std::vector<BidiOverride>& overrides) {
    const std::uint8_t base = right_to_left ? 1 : 0;
    std::vector<std::uint8_t> levels(text.size(), base);
    if (text.empty()) return levels;
    // UTF-16 for ICU, remembering the byte each unit came from.
    std::vector<UChar> units;
    std::vector<std::size_t> unit_byte;
    units.reserve(text.size());
    unit_byte.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [cp, next] = bidi_decode_utf8(text, at);
        const std::size_t before = units.size();
        append_utf16(cp, units);
        for (std::size_t u = before; u < units.size(); ++u) unit_byte.push_back(at);
        at = next;
    }
    if (units.size() > static_cast<std::size_t>(INT32_MAX)) return levels;

    // Explicit directions ride on ICU's per-unit override levels.
    std::vector<UBiDiLevel> embedding;
    if (!overrides.empty()) {
        embedding.assign(units.size(), base);
        for (const BidiOverride& o : overrides) {
            if (o.code != 1 && o.code != 2) continue;
            const bool odd = o.code == 2;
            const UBiDiLevel level = (base % 2 == 1) == odd ? base : base + 1;
            // unit_byte is sorted: the units of [start, end) are one stretch.
            auto u = std::lower_bound(unit_byte.begin(), unit_byte.end(), o.start);
            for (; u != unit_byte.end() && *u < o.end; ++u)
                embedding[static_cast<std::size_t>(u - unit_byte.begin())] =
                    static_cast<UBiDiLevel>(level | UBIDI_LEVEL_OVERRIDE);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, BidiCloser> bidi(
        ubidi_openSized(static_cast<int32_t>(units.size()), 0, &status));
    if (U_FAILURE(status)) return levels;
    ubidi_setPara(bidi.get(), units.data(), static_cast<int32_t>(units.size()), base,
                  embedding.empty() ? nullptr : embedding.data(), &status);
    if (U_FAILURE(status)) return levels;
    const UBiDiLevel* unit_levels = ubidi_getLevels(bidi.get(), &status);
    if (U_FAILURE(status) || !unit_levels) return levels;
    // Every byte of a code point takes the level of the code point's first unit.
    for (std::size_t u = 0; u < units.size(); ++u) {
        if (u > 0 && unit_byte[u] == unit_byte[u - 1]) continue;
        const std::size_t begin = unit_byte[u];
        std::size_t end = text.size();
        for (std::size_t v = u + 1; v < units.size(); ++v)
            if (unit_byte[v] != begin) {
                end = unit_byte[v];
                break;
            }
        std::fill(levels.begin() + static_cast<std::ptrdiff_t>(begin),
                  levels.begin() + static_cast<std::ptrdiff_t>(end), unit_levels[u]);
    }
    return levels;
}

std::vector<BidiRun> line_bidi_runs(const std::vector<std::uint8_t>& levels, std::size_t start,
                                    std::size_t end, bool right_to_left) {
    std::vector<BidiRun> runs;
    end = std::min(end, levels.size());
    if (start >= end) {
        (void)right_to_left;
        return runs;
    }
    std::size_t run_start = start;
    for (std::size_t i = start + 1; i <= end; ++i) {
        if (i == end || levels[i] != levels[run_start]) {
            runs.push_back({run_start, i, levels[run_start]});
            run_start = i;
        }
    }
    return runs;
}

std::vector<std::size_t> visual_run_order(const std::vector<BidiRun>& runs) {
    std::vector<std::size_t> order(runs.size());
    if (runs.empty()) return order;
    std::vector<UBiDiLevel> levels;
    levels.reserve(runs.size());
    for (const BidiRun& r : runs) levels.push_back(r.level);
    std::vector<int32_t> map(runs.size());
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), map.data());
    for (std::size_t i = 0; i < runs.size(); ++i) order[i] = static_cast<std::size_t>(map[i]);
    return order;
}

std::vector<std::size_t> kashida_candidates(std::string_view text) {
    std::vector<std::size_t> out;
    const auto joining = [](std::uint32_t cp) {
        return u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_JOINING_TYPE);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const auto [cp, next] = bidi_decode_utf8(text, at);
        at = next;
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(static_cast<UChar32>(cp), &status) != USCRIPT_ARABIC) continue;
        if (joining(cp) != U_JT_DUAL_JOINING) continue;
        // Marks on the letter travel with it: the tatweel goes after them.
        std::size_t after = at;
        std::uint32_t following = 0;
        while (after < text.size()) {
            const auto [n, n_next] = bidi_decode_utf8(text, after);
            if (joining(n) != U_JT_TRANSPARENT) {
                following = n;
                break;
            }
            after = n_next;
        }
        if (following == 0) continue;
        const auto jt = joining(following);
        if (jt == U_JT_DUAL_JOINING || jt == U_JT_RIGHT_JOINING || jt == U_JT_JOIN_CAUSING)
            out.push_back(after);
    }
    return out;
}

}  // namespace idml::proxy
