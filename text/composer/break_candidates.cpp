// Break candidates of words, the hyphenation choice, drop caps and the walk's small questions.
#include "text/composer/break_candidates.h"

#include <algorithm>
#include <cmath>

#include "text/composer/area_text_scan.h"
#include "text/composer/break_providers.h"
#include "text/composer/first_baseline.h"
#include "text/composer/reuse_tests.h"
#include "text/composer/utf8_positions.h"

namespace svgscene {
namespace {

bool is_letter(std::uint32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

const AreaStyleHooks* any_hooks(const BreakWalk& walk) {
    return walk.measure ? walk.measure->hooks : nullptr;
}

}  // namespace

const AreaStyleHooks* BreakWalk::hooks() const {
    if (!measure || !measure->hooks_on || !measure->hooks) return nullptr;
    return measure->hooks->has_span_hooks() ? measure->hooks : nullptr;
}

std::vector<BreakPoint> break_candidates(const BreakWalk& walk, std::size_t s, std::size_t e) {
    std::vector<BreakPoint> out;
    const std::string& text = *walk.text;
    e = std::min(e, text.size());
    if (s >= e) return out;
    const std::string word = text.substr(s, e - s);

    if (walk.attrs && walk.attrs->hyphen_exceptions) {
        std::string lowered = word;
        for (char& ch : lowered)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        const auto& exceptions = *walk.attrs->hyphen_exceptions;
        if (const auto it = exceptions.find(lowered); it != exceptions.end()) {
            for (const std::uint64_t u : it->second)
                if (u > 0 && s + u < e) out.push_back({static_cast<std::size_t>(s + u), true});
            return out;
        }
    }

    if (walk.paragraph_has_soft_hyphen) {
        for (std::size_t at = s; at + 1 < e; ++at)
            if (static_cast<unsigned char>(text[at]) == 0xC2 &&
                static_cast<unsigned char>(text[at + 1]) == 0xAD)
                out.push_back({at + 2, true});
        if (!out.empty()) return out;
    }

    for (std::size_t at = s; at < e;) {
        const std::size_t from = at;
        const std::uint32_t c = decode_utf8(text, at);
        if ((c == '-' || c == 0x2010) && from != s && at < e) out.push_back({at, false});
    }

    const std::string language = walk.setup ? walk.setup->language : std::string();
    if (hyphenation_provider().get()) {
        for (const std::size_t u : hyphenation_points(word, language))
            if (u > 0 && u < word.size()) out.push_back({s + u, true});
    } else if (!(walk.setup && walk.setup->hyq_switch)) {
        std::size_t at = s;
        std::uint32_t before = decode_utf8(text, at);
        while (at < e) {
            const std::size_t boundary = at;
            const std::uint32_t after = decode_utf8(text, at);
            if (is_letter(before) && is_letter(after)) out.push_back({boundary, true});
            before = after;
        }
    }

    std::stable_sort(out.begin(), out.end(),
                     [](const BreakPoint& a, const BreakPoint& b) { return a.offset < b.offset; });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const BreakPoint& a, const BreakPoint& b) {
                              return a.offset == b.offset;
                          }),
              out.end());
    const AreaStyleHooks* hooks = any_hooks(walk);
    if (hooks && !hooks->no_break_ranges.empty())
        std::erase_if(out, [&](const BreakPoint& p) { return in_no_break_range(walk, p.offset); });
    return out;
}

const std::vector<std::size_t>& dictionary_breaks(BreakWalk& walk, std::size_t p, std::size_t q) {
    if (walk.dictionary_valid && walk.dictionary_from == p && walk.dictionary_to == q)
        return walk.dictionary_answer;
    walk.dictionary_valid = true;
    walk.dictionary_from = p;
    walk.dictionary_to = q;
    walk.dictionary_answer.clear();
    const std::string& text = *walk.text;
    q = std::min(q, text.size());
    if (p >= q || !word_break_provider().get() || !has_complex_script(text, p, q))
        return walk.dictionary_answer;
    const std::string language = walk.setup ? walk.setup->language : std::string();
    const AreaStyleHooks* hooks = any_hooks(walk);
    const bool ranges = hooks && !hooks->no_break_ranges.empty();
    for (const std::size_t r : word_break_positions(text.substr(p, q - p), language)) {
        const std::size_t at = p + r;
        if (ranges && at > 0 && in_no_break_range(walk, at - 1) && in_no_break_range(walk, at))
            continue;
        walk.dictionary_answer.push_back(at);
    }
    return walk.dictionary_answer;
}

HyphenationChoice choose_hyphenation_break(const BreakWalk& walk, FitTests& fits, std::size_t a,
                                           std::size_t b, std::size_t line_start,
                                           double available, bool last_word,
                                           std::int32_t consecutive_hyphens) {
    HyphenationChoice none;
    const ParaSetup* setup = walk.setup;
    const std::string& text = *walk.text;
    if (!setup || a >= b || !(available >= 0) || !setup->hyphenate) return none;
    if (last_word && !setup->hyphen_last_word) return none;
    if (!setup->hyphen_capitalized && is_upper_at(text, a)) return none;
    if (setup->hyphen_ladder > 0 && consecutive_hyphens >= setup->hyphen_ladder) return none;
    const std::size_t end = std::min(b, text.size());
    const std::size_t count = count_code_points(std::string_view(text).substr(a, end - a));
    if (count < static_cast<std::size_t>(std::max(setup->hyphen_min_word, 1))) return none;
    if (!is_justified_alignment(setup->align) && setup->hyphen_zone > 0 && line_start < a &&
        fits.reaches_zone(line_start, a, available, setup->hyphen_zone))
        return none;

    const std::vector<BreakPoint> candidates = break_candidates(walk, a, b);
    if (candidates.empty()) return none;
    const std::size_t before = static_cast<std::size_t>(std::max(setup->hyphen_before, 1));
    const std::size_t after = static_cast<std::size_t>(std::max(setup->hyphen_after, 1));
    HyphenationChoice chosen;
    chosen.hyphen = false;
    std::size_t index = 0;  // code points of the word before `scan`
    std::size_t scan = a;
    for (const BreakPoint& p : candidates) {
        if (p.offset <= line_start || p.offset >= b) continue;
        while (scan < p.offset) {
            scan = utf8_next(text, scan);
            ++index;
        }
        if (index < before || count < index + after) continue;
        const double h = p.hyphen ? hyphen_width_at(walk, p.offset) : 0.0;
        if (fits.hyphen_overflows(line_start, p.offset, h, available)) break;
        chosen.offset = p.offset;
        chosen.hyphen = p.hyphen;
    }
    return chosen;
}

double hyphen_width_at(const BreakWalk& walk, std::size_t u) {
    const double fallback = walk.default_hyphen_width;
    const AreaStyleHooks* hooks = walk.hooks();
    const std::string& text = *walk.text;
    if (!hooks || (!hooks->font_ref_at && !hooks->font_at) || u == 0 || u > text.size())
        return fallback;
    const AreaMeasureFn* measure = walk.measure->measure;
    if (!measure || !*measure) return fallback;
    const std::size_t story = utf8_prev(text, u) + walk.base();
    double w = 0;
    if (hooks->font_ref_at) {
        w = (*measure)("-", hooks->font_ref_at(story));
    } else {
        w = (*measure)("-", hooks->font_at(story));
    }
    return w >= 0 ? w : fallback;
}

bool in_no_break_range(const BreakWalk& walk, std::size_t offset) {
    const AreaStyleHooks* hooks = any_hooks(walk);
    if (!hooks || hooks->no_break_ranges.empty()) return false;
    const std::size_t at = offset + walk.base();
    const auto& ranges = hooks->no_break_ranges;
    // The first range starting after `at`; the one before it is the only candidate.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), at,
                               [](std::size_t v, const auto& r) { return v < r.first; });
    if (it == ranges.begin()) return false;
    --it;
    return at >= it->first && at < it->second;
}

bool touches_no_break_range(const BreakWalk& walk, std::size_t start, std::size_t end) {
    const AreaStyleHooks* hooks = any_hooks(walk);
    if (!hooks) return false;
    const std::size_t a = start + walk.base();
    const std::size_t b = end + walk.base();
    for (const auto& r : hooks->no_break_ranges)
        if (r.first <= b && a < r.second) return true;
    return false;
}

double paragraph_leading(const ParaSetup& setup, double size) {
    if (!setup.auto_leading && std::isfinite(setup.leading) && setup.leading > 0)
        return setup.leading;
    if (!(size > 0)) return 12.0;
    return std::round(size * 1.2 * 100.0) / 100.0;
}

DropCapRecord drop_cap_record(const std::string& text, std::size_t s, std::size_t e,
                              const ParaSetup& setup, const AreaFont& font, double size,
                              const AreaMeasureFn& measure) {
    DropCapRecord record;
    e = std::min(e, text.size());
    if (setup.drop_cap_chars == 0 || setup.drop_cap_lines <= 1 || s >= e) return record;
    std::size_t t = s;
    for (std::uint32_t k = 0; k < setup.drop_cap_chars && t < e; ++k) t = utf8_next(text, t);
    t = std::min(t, e);
    if (!(s < t && t < e)) return record;
    bool content = false;
    for (std::size_t at = t; at < e && !content; ++at) {
        const char ch = text[at];
        content = !(ch == '\t' || ch == '\v' || ch == '\f' || ch == '\r' || ch == ' ');
    }
    if (!content) return record;
    const double c = paragraph_leading(setup, size);
    const double m = static_cast<double>(setup.drop_cap_lines);
    const double d = 0.8 * size > 0 ? ((m - 1) * c + 0.8 * size) / 0.8 : size;
    if (!(d > 0)) return record;
    record.enabled = true;
    record.start = s;
    record.end = t;
    record.size = d;
    record.lines = static_cast<std::int32_t>(setup.drop_cap_lines);
    if (measure) {
        AreaFont at_size = font;
        at_size.size = d;
        const double w = measure(text.substr(s, t - s), at_size);
        record.width = w > 0 ? w : 0;
    }
    return record;
}

double drop_cap_line_offset(const DropCapRecord& drop, std::size_t line, const ParaSetup& setup,
                            double extra) {
    if (!drop.enabled || drop.lines <= 0 || line >= static_cast<std::size_t>(drop.lines))
        return 0;
    if (line == 0) return drop.width;
    return drop.width + setup.indent_first + extra;
}

bool ParagraphFinder::paragraph_bounds_through(std::size_t i) {
    const std::string& text = *text_;
    while (starts_.size() < i + 1 && !done_) {
        const std::size_t from = search_;
        const std::size_t nl = text.find('\n', from);
        starts_.push_back(from);
        if (nl == std::string::npos) {
            ends_.push_back(text.size());
            done_ = true;
        } else {
            ends_.push_back(nl);
            search_ = nl + 1;
        }
    }
    return starts_.size() > i;
}

double first_baseline_for_area(const AreaAttrs& attrs, const AreaFont& font, double size,
                               double leading) {
    return first_baseline_offset(attrs.first_baseline, attrs.first_baseline_min, font, size,
                                 leading);
}

std::optional<double> block_at(const AreaAttrs& attrs, std::size_t offset) {
    for (const auto& [at, height] : attrs.blocks)
        if (at == offset) return height;
    return std::nullopt;
}

bool block_inside(const AreaAttrs& attrs, std::size_t a, std::size_t b) {
    return std::any_of(attrs.blocks.begin(), attrs.blocks.end(),
                       [&](const auto& block) { return block.first > a && block.first < b; });
}

const std::optional<AreaRunKey>& RangeRunKey::get(const BreakWalk& walk, std::size_t start,
                                                  std::size_t end, bool rich,
                                                  const PlainBuilder& plain) {
    if (asked_) return key_;
    asked_ = true;
    AreaRunKey key;
    const AreaStyleHooks* hooks = walk.measure ? walk.measure->hooks : nullptr;
    if (rich) {
        if (hooks && hooks->run_key && hooks->run_key(start + walk.base(), end + walk.base(), key))
            key_ = std::move(key);
        return key_;
    }
    if (!plain || !plain(start, end, key)) return key_;
    std::vector<std::pair<std::uint64_t, AreaFont>> merged;
    for (auto& piece : key.fonts)
        if (merged.empty() || !font_equal(merged.back().second, piece.second))
            merged.push_back(std::move(piece));
    key.fonts = std::move(merged);
    key_ = std::move(key);
    return key_;
}

}  // namespace svgscene
