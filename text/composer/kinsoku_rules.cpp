#include "text/composer/kinsoku_rules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/composer/area_text_scan.h"
#include "text/composer/character_classes.h"
#include "text/composer/utf8_positions.h"

namespace svgscene {

namespace {

constexpr int kSearchSteps = 8;

// Opening brackets and their vertical forms: may not end a line.
const std::vector<std::uint32_t>& builtin_no_end() {
    static const std::vector<std::uint32_t> set = [] {
        std::vector<std::uint32_t> s = {
            0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D,
            0xFE17, 0xFE35, 0xFE37, 0xFE39, 0xFE3B, 0xFE3D, 0xFE3F, 0xFE41, 0xFE43, 0xFE47,
            0xFE59, 0xFE5B, 0xFE5D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62};
        std::sort(s.begin(), s.end());
        return s;
    }();
    return set;
}

bool builtin_no_separate(std::uint32_t c) {
    switch (c) {
        case 0x2014: case 0x2015: case 0x2025: case 0x2026: case 0x22EF:
        case 0x2E3A: case 0x2E3B: case 0xFE19: case 0xFE30: case 0xFE31:
            return true;
        default:
            return false;
    }
}

bool builtin_hanging(std::uint32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFE11: case 0xFE12: case 0xFE50:
        case 0xFE52: case 0xFF0C: case 0xFF0E: case 0xFF61: case 0xFF64:
            return true;
        default:
            return false;
    }
}

bool holds(const std::shared_ptr<const CodePointSet>& set, std::uint32_t c) {
    return set && std::binary_search(set->begin(), set->end(), c);
}

bool non_empty(const std::shared_ptr<const CodePointSet>& set) { return set && !set->empty(); }

bool ascii_letter(std::uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ascii_digit(std::uint32_t c) { return c >= '0' && c <= '9'; }

std::optional<std::size_t> push_out(std::string_view text, std::size_t low, std::size_t pos,
                                    std::size_t high, const KinsokuSpec& spec) {
    std::size_t at = pos;
    for (int step = 0; step < kSearchSteps; ++step) {
        at = utf8_prev(text, at);
        if (at <= low) return std::nullopt;
        if (ascii_letter(decode_utf8_checked(text, at))) return std::nullopt;
        if (kinsoku_break_allowed(text, low, at, high, spec)) return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> push_in(std::string_view text, std::size_t low, std::size_t pos,
                                   std::size_t high, const KinsokuSpec& spec) {
    std::size_t at = pos;
    for (int step = 0; step < kSearchSteps && at < high; ++step) {
        if (ascii_letter(decode_utf8_checked(text, at))) return std::nullopt;
        at = utf8_next(text, at);
        if (kinsoku_break_allowed(text, low, at, high, spec)) return at;
    }
    return std::nullopt;
}

}  // namespace

bool kinsoku_no_begin(const KinsokuSpec& spec, std::uint32_t c) {
    return kinsoku_customised(spec) ? holds(spec.no_begin, c) : in_default_no_start(c);
}

bool kinsoku_no_end(const KinsokuSpec& spec, std::uint32_t c) {
    if (kinsoku_customised(spec)) return holds(spec.no_end, c);
    if (c < 0x3000) return false;
    const auto& set = builtin_no_end();
    return std::binary_search(set.begin(), set.end(), c);
}

bool kinsoku_no_separate(const KinsokuSpec& spec, std::uint32_t a, std::uint32_t b) {
    if (kinsoku_customised(spec)) return holds(spec.no_separate, a) && holds(spec.no_separate, b);
    return builtin_no_separate(a) && builtin_no_separate(b);
}

bool kinsoku_hanging(const KinsokuSpec& spec, std::uint32_t c) {
    const bool other_sets = non_empty(spec.no_begin) || non_empty(spec.no_end) ||
                            non_empty(spec.no_separate);
    if (!other_sets && !non_empty(spec.hanging)) return builtin_hanging(c);
    return holds(spec.hanging, c);
}

bool kinsoku_break_allowed(std::string_view text, std::size_t low, std::size_t pos,
                           std::size_t high, const KinsokuSpec& spec) {
    if (pos <= low || pos >= high) return true;
    // The character that ends at pos: back over continuation bytes to its lead.
    const std::uint32_t before = decode_utf8_checked(text, utf8_prev(text, pos));
    const std::uint32_t after = decode_utf8_checked(text, pos);
    if (kinsoku_no_begin(spec, after) || kinsoku_no_end(spec, before)) return false;
    if (kinsoku_no_separate(spec, before, after)) return false;
    if (spec.bunri_kinshi && before == after && (before == '-' || before == '.')) return false;
    if (spec.rensuuji && ascii_digit(before) && ascii_digit(after)) return false;
    return true;
}

std::optional<std::size_t> kinsoku_adjust_break(std::string_view text, std::size_t low,
                                                std::size_t pos, std::size_t high,
                                                const KinsokuSpec& spec) {
    if (kinsoku_break_allowed(text, low, pos, high, spec)) return pos;
    if (spec.type == 0) {
        if (auto in = push_in(text, low, pos, high, spec)) return in;
        return push_out(text, low, pos, high, spec);
    }
    if (spec.type == 2) return push_out(text, low, pos, high, spec);
    if (auto out = push_out(text, low, pos, high, spec)) return out;
    return push_in(text, low, pos, high, spec);
}

std::size_t kinsoku_break_for(std::string_view text, std::size_t low, std::size_t candidate,
                              std::size_t high, const KinsokuSpec& spec) {
    std::size_t at = candidate;
    if (spec.hang_type != 0 && candidate < text.size() &&
        kinsoku_hanging(spec, decode_utf8_checked(text, candidate))) {
        const std::size_t past = utf8_next(text, candidate);
        if (past <= high) at = past;  // the punctuation stays on the line, hanging
    }
    const std::optional<std::size_t> adjusted = kinsoku_adjust_break(text, low, at, high, spec);
    if (!adjusted) return at;
    if (*adjusted <= low || *adjusted > high) return candidate;
    return *adjusted;
}

}  // namespace svgscene
