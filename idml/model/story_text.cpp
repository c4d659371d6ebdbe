// Story text helpers: references, placeholders and range-attribute predicates.

#include "idml/model/story_text.h"

#include "foundation/text_encoding.h"
#include "svgscene/core/xml_escape.h"

namespace idml {

namespace {

constexpr MarkerKind kLastMarker = 14;

struct AceKind {
    std::int64_t n;
    MarkerKind kind;
};
constexpr AceKind kAceKinds[] = {{3, kMarkerEndNestedStyle}, {7, kMarkerIndentHere},
                                 {8, kMarkerRightIndentTab}, {19, kMarkerSection}};

const char* const kMarkerNames[] = {"current",    "next",           "previous",      "section",
                                    "indenthere", "rightindenttab", "endnestedstyle"};

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

void append_utf8(std::string& out, std::uint32_t code_point) {
    qv::append_utf8(out, static_cast<char32_t>(code_point));
}

std::string utf8_of(std::uint32_t code_point) {
    std::string out;
    append_utf8(out, code_point);
    return out;
}

bool decode_char_ref(const std::string& text, std::size_t p, std::string& out,
                     std::size_t& consumed) {
    // The XML reader's own reference decoder, so story text and attributes agree.
    const std::size_t after = svgscene::append_char_ref(out, text, p);
    if (after == p) return false;
    consumed = after - p;
    return true;
}

std::string marker_placeholder(MarkerKind kind) {
    if (kind < 1 || kind > kLastMarker) return {};
    return std::string{'\xEF', '\xB7', static_cast<char>(0x90 + (kind - 1))};
}

MarkerKind marker_at(const std::string& text, std::size_t offset, std::size_t& length) {
    length = 0;
    if (offset > text.size() || text.size() - offset < 3) return kMarkerNone;
    if (text[offset] != '\xEF' || text[offset + 1] != '\xB7') return kMarkerNone;
    const auto third = static_cast<unsigned char>(text[offset + 2]);
    if (third < 0x90 || third >= 0x90 + kLastMarker) return kMarkerNone;
    length = 3;
    return third - 0x90 + 1;
}

bool has_marker(const std::string& text) {
    for (std::size_t i = text.find('\xEF'); i != std::string::npos; i = text.find('\xEF', i + 1)) {
        std::size_t length = 0;
        if (marker_at(text, i, length) != kMarkerNone) return true;
    }
    return false;
}

MarkerKind marker_kind_for_ace(std::int64_t n, const std::string& page_number_type) {
    if (n == 18) {
        if (page_number_type == "NextPageNumber") return kMarkerNextPage;
        if (page_number_type == "PreviousPageNumber") return kMarkerPreviousPage;
        return kMarkerCurrentPage;
    }
    for (const AceKind& k : kAceKinds)
        if (k.n == n) return k.kind;
    return kMarkerNone;
}

MarkerKind marker_kind_by_name(const std::string& name) {
    for (MarkerKind i = 0; i < 7; ++i)
        if (name == kMarkerNames[i]) return i + 1;
    return kMarkerNone;
}

std::string page_number_type_of(MarkerKind kind) {
    if (kind == kMarkerNextPage) return "NextPageNumber";
    if (kind == kMarkerPreviousPage) return "PreviousPageNumber";
    return {};
}

std::string substitute_page_markers(const std::string& text, const std::string& current,
                                    const std::string& next, const std::string& previous,
                                    const std::string& section) {
    if (!has_marker(text)) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const MarkerKind kind = marker_at(text, i, length);
        if (kind == kMarkerNone) {
            out += text[i++];
            continue;
        }
        if (kind == kMarkerCurrentPage) out += current;
        else if (kind == kMarkerNextPage) out += next;
        else if (kind == kMarkerPreviousPage) out += previous;
        else if (kind == kMarkerSection) out += section;
        i += length;
    }
    return out;
}

std::string neutralize_placeholders(const std::string& decoded) {
    if (!has_marker(decoded)) return decoded;
    std::string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size();) {
        std::size_t length = 0;
        if (marker_at(decoded, i, length) != kMarkerNone) {
            out += "\xEF\xBF\xBD";
            i += length;
        } else {
            out += decoded[i++];
        }
    }
    return out;
}

bool is_applied_style_attr(const std::string& name) {
    return name == "AppliedParagraphStyle" || name == "AppliedCharacterStyle";
}

bool is_structural_range_attr(const std::string& name) {
    return name == "PageNumberType" || name == "GotoNextX" || name == "GoToNextX" ||
           name == "ParagraphBreakType" || name == "AppliedConditions";
}

bool differs_only_in_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || a.empty() || a == b) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        if (!is_ascii_letter(x) || !is_ascii_letter(y) || (x | 0x20) != (y | 0x20)) return false;
    }
    return true;
}

}  // namespace idml
