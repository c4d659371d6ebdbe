// GREP styles on ICU's regular expressions over UTF-16. ICU keeps its backtracking stack on the
// heap and calls back while it works, so every search is bounded and a pathological expression
// becomes an error instead of a hang or a stack overflow.
#include "text/story/grep_styles.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>

#include "text/story/nested_styles.h"

namespace idml::proxy {
namespace {

// The backtracking stack one search may use.
constexpr int32_t kStackLimitBytes = 8 * 1024 * 1024;
// The engine calls back about every ten thousand backtracking states; a style's searches over
// one paragraph share this many callbacks plus one per 64 units of text, far beyond any ordinary
// expression.
constexpr std::uint64_t kBaseBudgetTicks = 2000;

// Steps only count backtracking states; a search that scans far without saving states (a
// look-ahead to the paragraph's end on every match) is bounded by the clock instead, checked
// between searches and at every callback.
constexpr auto kBaseBudgetTime = std::chrono::milliseconds(250);
constexpr auto kBudgetTimePerUnit = std::chrono::nanoseconds(250);

struct Budget {
    std::uint64_t left = 0;
    std::chrono::steady_clock::time_point deadline;
    [[nodiscard]] bool out_of_time() const { return std::chrono::steady_clock::now() > deadline; }
};

UBool spend_tick(const void* context, int32_t /*steps*/) {
    auto* budget = static_cast<Budget*>(const_cast<void*>(context));
    if (budget->left == 0 || budget->out_of_time()) return false;
    --budget->left;
    return true;
}

std::unique_ptr<icu::RegexPattern> compile(std::string_view expression, std::string* error) {
    const std::u16string pattern = grep_to_ecmascript(expression);
    UParseError parse{};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text(pattern.data(), static_cast<int32_t>(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(text, 0, parse, status));
    if (U_FAILURE(status) || !compiled) {
        if (error) {
            *error = std::string(u_errorName(status)) + " at offset " + std::to_string(parse.offset);
        }
        return nullptr;
    }
    return compiled;
}

void append_unit_of(std::uint32_t cp, std::uint64_t at, std::u16string& units,
                    std::vector<std::uint64_t>& offsets) {
    if (cp <= 0xFFFF) {
        units.push_back(static_cast<char16_t>(cp));
        offsets.push_back(at);
    } else if (cp <= 0x10FFFF) {
        cp -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        offsets.push_back(at);
        offsets.push_back(at);
    } else {
        units.push_back(u'\uFFFD');  // beyond Unicode: read leniently as a replacement
        offsets.push_back(at);
    }
}

// The spans of one compiled style; false when a search ended in an engine error.
bool search_style(const icu::RegexPattern& pattern, const icu::UnicodeString& subject,
                  const std::u16string& units, const std::vector<std::uint64_t>& offsets,
                  const std::string& style, std::vector<StyleSpan>& spans) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
    if (U_FAILURE(status) || !matcher) return false;
    Budget budget{kBaseBudgetTicks + units.size() / 64,
                  std::chrono::steady_clock::now() + kBaseBudgetTime + kBudgetTimePerUnit * units.size()};
    matcher->setStackLimit(kStackLimitBytes, status);
    // The engine counts its steps only while a time limit is set; the callback then charges them
    // to the budget shared by all of this style's searches.
    matcher->setTimeLimit(static_cast<int32_t>(std::min<std::uint64_t>(budget.left + 1, INT32_MAX)), status);
    matcher->setMatchCallback(spend_tick, &budget, status);
    if (U_FAILURE(status)) return false;
    const auto n = static_cast<int64_t>(units.size());
    int64_t pos = 0;
    while (pos <= n) {
        // The rest of the text is a subject of its own: "^" and word boundaries see pos as a
        // start, and nothing before it.
        matcher->region(pos, n, status);
        matcher->useAnchoringBounds(true);
        matcher->useTransparentBounds(false);
        if (U_FAILURE(status)) return false;
        const bool found = matcher->find(status);
        if (U_FAILURE(status) || budget.out_of_time()) return false;
        if (!found) return true;
        const int64_t g = matcher->start64(status);
        const int64_t e = matcher->end64(status);
        if (U_FAILURE(status)) return false;
        if (e <= g) {
            // An empty match moves past the whole code point.
            pos = g + 1;
            if (g < n && U16_IS_LEAD(units[static_cast<std::size_t>(g)]) && g + 1 < n &&
                U16_IS_TRAIL(units[static_cast<std::size_t>(g + 1)]))
                pos = g + 2;
            continue;
        }
        const std::uint64_t start = offsets[static_cast<std::size_t>(g)];
        const std::uint64_t end = offsets[static_cast<std::size_t>(e)];
        if (start < end) spans.push_back({start, end, style});
        pos = e;
    }
    return true;
}

}  // namespace

std::u16string grep_to_ecmascript(std::string_view expression) {
    std::u16string units;
    std::vector<std::uint64_t> offsets;
    widen_with_offsets(expression, units, offsets);
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t k = 0; k < units.size(); ++k) {
        if (units[k] == u'\\' && k + 1 < units.size()) {
            const char16_t next = units[++k];
            if (next == u'A') {
                out += u'^';
            } else if (next == u'Z' || next == u'z') {
                out += u'$';
            } else {
                out += u'\\';
                out += next;
            }
            continue;
        }
        out += units[k];
    }
    return out;
}

void widen_with_offsets(std::string_view text, std::u16string& units,
                        std::vector<std::uint64_t>& offsets) {
    units.clear();
    offsets.clear();
    units.reserve(text.size());
    offsets.reserve(text.size() + 1);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t len = 1;
        const std::uint32_t cp = decode_utf8_at(text, at, len);
        append_unit_of(cp, at, units, offsets);
        at += len;
    }
    offsets.push_back(text.size());
}

bool check_grep_expression(std::string_view expression, std::string* error) {
    if (expression.empty()) {
        if (error) *error = "the expression is empty";
        return false;
    }
    return compile(expression, error) != nullptr;
}

std::vector<StyleSpan> apply_grep_styles(std::string_view text,
                                         const std::vector<GrepStyle>& grep_styles,
                                         std::vector<std::string>* errors) {
    std::vector<StyleSpan> spans;
    if (text.empty() || grep_styles.empty()) return spans;
    std::u16string units;
    std::vector<std::uint64_t> offsets;
    widen_with_offsets(text, units, offsets);
    // A read-only alias: the matcher reads the units in place.
    const icu::UnicodeString subject(false, units.data(), static_cast<int32_t>(units.size()));
    for (const GrepStyle& style : grep_styles) {
        if (style.expression.empty() || style.character_style.empty()) continue;
        std::unique_ptr<icu::RegexPattern> pattern = compile(style.expression, nullptr);
        if (!pattern || !search_style(*pattern, subject, units, offsets, style.character_style, spans)) {
            if (errors) errors->push_back(style.expression);
        }
    }
    return spans;
}

}  // namespace idml::proxy
