// Nested-style delimiter search and application. The applier keeps, per entry, the stream of
// occurrences its last search found, so that a later search from a further position reuses it
// instead of scanning the same text again.
#include "text/story/nested_styles.h"

#include <array>
#include <deque>
#include <limits>

#include "foundation/text_encoding.h"
#include "text/composer/area_text_scan.h"

namespace idml::proxy {
namespace {

constexpr std::array<const char*, 17> kDelimiterNames = {
    "Sentence",        "AnyWord",          "AnyCharacter",     "Letters",       "Digits",
    "Tabs",            "InlineGraphic",    "Dropcap",          "ForcedLineBreak",
    "EndNestedStyle",  "IndentHereTab",    "EmSpace",          "EnSpace",
    "NonbreakingSpace", "AutoPageNumber",  "SectionMarker",    "Repeat"};

// The single character a special-character delimiter stands for; 0 when the code is not one.
std::uint32_t special_delimiter_char(std::int32_t code) {
    switch (code) {
        case kNestedTabs: return 0x09;
        case kNestedForcedLineBreak: return 0x2028;
        case kNestedEndNestedStyle: return 0xFDD6;
        case kNestedIndentHereTab: return 0xFDD4;
        case kNestedEmSpace: return 0x2003;
        case kNestedEnSpace: return 0x2002;
        case kNestedNonbreakingSpace: return 0xA0;
        case kNestedAutoPageNumber: return 0xFDD0;
        case kNestedSectionMarker: return 0xFDD3;
        default: return 0;
    }
}

bool is_closing_after_sentence(std::uint32_t c) {
    return c == '"' || c == '\'' || c == ')' || c == ']' || c == 0xBB || c == 0x2019 ||
           c == 0x201D;
}

// One occurrence: `hit` is the offset of the character that made it (for a sentence, its end
// mark), [s, e) the occurrence itself.
struct Occurrence {
    std::size_t hit = 0;
    std::size_t s = 0;
    std::size_t e = 0;
};

// How one entry searches: literally for `literal`, else by scanning for `code`.
struct SearchKind {
    bool is_literal = true;
    std::string literal;
    std::int32_t code = 0;
};

SearchKind search_kind_of(const NestedStyle& style) {
    SearchKind kind;
    if (style.delimiter_is_enumeration && style.delimiter_code != 0) {
        if (std::uint32_t cp = special_delimiter_char(style.delimiter_code); cp != 0) {
            qv::append_utf8(kind.literal, cp);
            return kind;
        }
        kind.is_literal = false;
        kind.code = style.delimiter_code;
        return kind;
    }
    kind.literal = style.delimiter;
    return kind;
}

// The first occurrence at or after p, or false.
bool next_occurrence(std::string_view text, std::size_t p, const SearchKind& kind,
                     Occurrence& out) {
    if (kind.is_literal) {
        if (kind.literal.empty() || p > text.size()) return false;
        std::size_t found = text.find(kind.literal, p);
        if (found == std::string_view::npos) return false;
        out = {found, found, found + kind.literal.size()};
        return true;
    }
    if (kind.code < kNestedSentence || kind.code > kNestedDigits) return false;
    while (p < text.size()) {
        std::size_t len = 1;
        std::uint32_t c = decode_utf8_at(text, p, len);
        std::size_t q = p + len;
        switch (kind.code) {
            case kNestedSentence:
                if (c == '!' || c == '.' || c == '?') {
                    std::size_t e = q;
                    while (e < text.size()) {
                        std::size_t l2 = 1;
                        if (!is_closing_after_sentence(decode_utf8_at(text, e, l2))) break;
                        e += l2;
                    }
                    out = {p, p, e};
                    return true;
                }
                break;
            case kNestedAnyWord:
                if (!is_unicode_space(c)) {
                    std::size_t e = q;
                    while (e < text.size()) {
                        std::size_t l2 = 1;
                        if (is_unicode_space(decode_utf8_at(text, e, l2))) break;
                        e += l2;
                    }
                    out = {p, p, e};
                    return true;
                }
                break;
            case kNestedAnyCharacter:
                out = {p, p, q};
                return true;
            case kNestedLetters:
                if (is_nested_letter(c)) {
                    out = {p, p, q};
                    return true;
                }
                break;
            default:  // digits
                if (c >= '0' && c <= '9') {
                    out = {p, p, q};
                    return true;
                }
                break;
        }
        p = q;
    }
    return false;
}

// The end of the drop-cap characters, counted from the start of the text.
std::size_t drop_cap_end(std::string_view text, std::int32_t drop_cap_count) {
    std::size_t e = 0;
    for (std::int32_t k = 0; k < drop_cap_count && e < text.size(); ++k) {
        std::size_t len = 1;
        (void)decode_utf8_at(text, e, len);
        e += len;
    }
    return e;
}

bool is_continuation_byte(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The occurrences of one entry found from `origin` onward, kept across searches from later
// positions; only occurrences still ahead of the search position are kept.
class OccurrenceStream {
public:
    explicit OccurrenceStream(SearchKind kind) : kind_(std::move(kind)) {}

    bool find(std::string_view text, std::size_t from, std::int32_t repetition, std::size_t& start,
              std::size_t& end) {
        const std::size_t n = repetition < 1 ? 1 : static_cast<std::size_t>(repetition);
        if (!started_ || from < origin_ || is_continuation_byte(text, from)) restart(from);
        drop_passed(from);
        while (occs_.size() < n && !done_) {
            Occurrence o;
            if (!next_occurrence(text, next_, kind_, o)) {
                done_ = true;
                break;
            }
            occs_.push_back(o);
            next_ = o.e;
        }
        if (occs_.size() < n) return false;
        const Occurrence& last = occs_[n - 1];
        start = last.s;
        end = last.e;
        if (!kind_.is_literal && kind_.code == kNestedSentence) start = from;
        if (n == 1 && last.s < from) start = from;  // inside a word
        return true;
    }

private:
    void restart(std::size_t from) {
        started_ = true;
        origin_ = from;
        next_ = from;
        done_ = false;
        occs_.clear();
    }

    // Drops the occurrences a search from `from` can no longer see; a literal occurrence that
    // straddles `from` may hide a different match, so the stream starts again there.
    void drop_passed(std::size_t from) {
        const bool sentence = !kind_.is_literal && kind_.code == kNestedSentence;
        const bool word = !kind_.is_literal && kind_.code == kNestedAnyWord;
        while (!occs_.empty()) {
            const Occurrence& o = occs_.front();
            if (sentence ? o.hit >= from : o.s >= from) break;
            if (word && o.e > from) break;
            if (kind_.is_literal && o.e > from) {
                restart(from);
                return;
            }
            occs_.pop_front();
        }
        // An exhausted stream stays exhausted: a later start only sees fewer occurrences.
        if (occs_.empty() && !done_ && next_ < from) restart(from);
    }

    SearchKind kind_;
    bool started_ = false;
    bool done_ = false;
    std::size_t origin_ = 0;
    std::size_t next_ = 0;
    std::deque<Occurrence> occs_;
};

}  // namespace

std::uint32_t decode_utf8_at(std::string_view text, std::size_t offset, std::size_t& length) {
    std::size_t at = offset;
    const std::uint32_t code_point = svgscene::decode_utf8(text, at);
    length = at > offset ? at - offset : 1;
    return code_point;
}

bool is_unicode_space(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

bool is_nested_letter(std::uint32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) return true;
    if (cp < 0xC0) return false;
    if (is_unicode_space(cp)) return false;
    if ((cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp <= 0x303F) ||
        (cp >= 0xFDD0 && cp <= 0xFDEF) || cp == 0xD7 || cp == 0xF7)
        return false;
    return true;
}

bool nested_delimiter_code(std::string_view name, std::int32_t& code) {
    for (std::size_t k = 0; k < kDelimiterNames.size(); ++k) {
        if (name == kDelimiterNames[k]) {
            code = static_cast<std::int32_t>(k + 1);
            return true;
        }
    }
    return false;
}

std::string nested_delimiter_name(std::int32_t code) {
    if (code < 1 || code > static_cast<std::int32_t>(kDelimiterNames.size())) return {};
    return kDelimiterNames[static_cast<std::size_t>(code - 1)];
}

bool find_nested_delimiter(std::string_view text, std::size_t from, const NestedStyle& style,
                           std::int32_t drop_cap_count, std::size_t& start, std::size_t& end) {
    if (style.delimiter_is_enumeration && style.delimiter_code == kNestedInlineGraphic) return false;
    if (style.delimiter_is_enumeration && style.delimiter_code == kNestedDropcap) {
        if (drop_cap_count < 1) return false;
        const std::size_t e = drop_cap_end(text, drop_cap_count);
        if (e <= from) return false;
        start = from;
        end = e;
        return true;
    }
    OccurrenceStream stream(search_kind_of(style));
    return stream.find(text, from, style.repetition, start, end);
}

std::vector<StyleSpan> apply_nested_styles(std::string_view text,
                                           const std::vector<NestedStyle>& nested,
                                           std::int32_t drop_cap_count) {
    std::vector<StyleSpan> spans;
    if (text.empty() || nested.empty()) return spans;
    constexpr std::size_t kUnvisited = std::numeric_limits<std::size_t>::max();
    const std::size_t limit = text.size() + 4 * nested.size() + 16;
    std::vector<OccurrenceStream> streams;
    streams.reserve(nested.size());
    for (const NestedStyle& style : nested) streams.emplace_back(search_kind_of(style));
    std::vector<std::size_t> last_visit(nested.size(), kUnvisited);
    std::size_t drop_end = kUnvisited;  // computed on first use

    std::size_t pos = 0;
    std::size_t i = 0;
    for (std::size_t steps = 0; i < nested.size() && pos < text.size() && steps < limit; ++steps) {
        // Coming back to an entry at the same offset means a cycle that never advances and so
        // never makes a span: ending here gives what the step limit would.
        if (last_visit[i] == pos) break;
        last_visit[i] = pos;
        const NestedStyle& style = nested[i];
        const std::int32_t code = style.delimiter_is_enumeration ? style.delimiter_code : 0;
        if (code == kNestedRepeat) {
            const std::size_t k =
                std::min<std::size_t>(style.repetition < 1 ? 1 : static_cast<std::size_t>(style.repetition), i);
            if (k == 0) break;
            i -= k;
            continue;
        }
        std::size_t s = 0;
        std::size_t e = 0;
        bool found = false;
        if (code == kNestedInlineGraphic) {
            found = false;
        } else if (code == kNestedDropcap) {
            if (drop_cap_count >= 1) {
                if (drop_end == kUnvisited) drop_end = drop_cap_end(text, drop_cap_count);
                found = drop_end > pos;
                s = pos;
                e = drop_end;
            }
        } else {
            found = streams[i].find(text, pos, style.repetition, s, e);
        }
        std::size_t candidate = found ? (style.inclusive ? e : s) : text.size();
        std::size_t stop = std::min(std::max(candidate, pos), text.size());
        if (stop > pos && !style.character_style.empty())
            spans.push_back({pos, stop, style.character_style});
        pos = stop;
        ++i;
    }
    return spans;
}

}  // namespace idml::proxy
