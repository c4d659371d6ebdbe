#include "foundation/refusal_text.h"

#include <string_view>

#include "foundation/localization.h"
#include "foundation/ns_log.h"
#include "foundation/ns_strings.h"
#include "foundation/string_format.h"

namespace qv {

const KnownRefusalReason known_refusal_reasons[24] = {
    {"the number of copies must be between", "Copies must be between 1 and 9999."},
    {"the page range cannot be empty", "Choose pages to print, e.g. 1-4."},
    {"the page range could not be authored", "Unreadable page range. Try 1, 3, 5-8."},
    {"a booklet needs at least one page", "A booklet needs at least one page."},
    {"a booklet page must have a positive size", "A booklet page needs a size above zero."},
    {"is not one of the five booklet layouts", "That booklet layout is not supported."},
    {"asks for a booklet layout that is not one of the five",
     "This document's booklet layout is not supported."},
    {"the start page number must be between",
     "The start page number must be between 1 and 999999."},
    {"a page size must be positive", "A page needs a width and a height greater than zero."},
    {"a document must keep at least one page", "A document must keep at least one page."},
    {"a document needs at least one page", "A document needs at least one page."},
    {"declares no <section>", "No section to renumber. Add one in Numbering & Section Options."},
    {"needs a box with a positive extent", "Drag a box with a width and height."},
    {"needs a frame with a positive extent", "Drag a frame with a width and height."},
    {"needs a link uri", "That file could not be linked: location unknown."},
    {"a graphics grid needs at least one cell",
     "A grid of frames needs at least one row and one column."},
    {"does not allow overrides", "This master object cannot be changed on this page."},
    {"already overrides", "This page already has its own copy of that master page object."},
    {"is on another page of the master", "That master object is on another master page."},
    {"is not an item of a master this page inherits from",
     "That object does not come from a master page this page uses."},
    {"applies no master", "This page uses no master page."},
    {"was confirmed with nothing to change", "Nothing was changed."},
    {"the document already has these", "The document already has these settings."},
    {"changed nothing", "Nothing was changed."},
};

namespace {

constexpr const char* kDefaultFallback =
    "This document can\xE2\x80\x99t be changed that way. See the log for details.";
constexpr const char* kLogTemplate =
    "QUORVEL CO-2946: %s was refused with an engine reason no user can read \xE2\x80\x94 %s";

bool is_ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_hex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// u/U followed by hexadecimal digits, at least one of them decimal: an IDML element id.
bool looks_like_element_id(std::string_view word) {
    if (word.size() < 3 || (word[0] != 'u' && word[0] != 'U')) return false;
    bool decimal = false;
    for (unsigned char c : word.substr(1)) {
        if (!is_hex(c)) return false;
        decimal = decimal || (c >= '0' && c <= '9');
    }
    return decimal;
}

}  // namespace

std::string clean_reason(const std::string& reason) {
    std::string cleaned = ns::stringByTrimmingCharactersInSet(
        reason, ns::CharacterSet::whitespaceAndNewlineCharacterSet());
    for (std::string_view prefix : {"idml:", "idmlaux:", "skia:"}) {
        if (std::string_view(cleaned).starts_with(prefix)) {
            return ns::stringByTrimmingCharactersInSet(cleaned.substr(prefix.size()),
                                                       ns::CharacterSet::whitespaceCharacterSet());
        }
    }
    return cleaned;
}

bool reason_is_unreadable(const std::string& text) {
    for (const char* marker : {"<", ">", "Self=", "idml:u", "idmlaux:", "designmap", ".xml",
                               "Resources/", "Spreads/", "Stories/", "\xC2\xA7"}) {
        if (text.find(marker) != std::string::npos) return true;
    }
    if (ns::lowercaseASCII(text).starts_with("the step ")) return true;
    for (size_t i = 0; i < text.size();) {
        auto in_word = [&](size_t k) {
            auto c = static_cast<unsigned char>(text[k]);
            return is_ascii_alnum(c) || c >= 0x80;
        };
        if (!in_word(i)) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && in_word(end)) ++end;
        if (looks_like_element_id(std::string_view(text).substr(i, end - i))) return true;
        i = end;
    }
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] >= 'A' && text[at + 1] <= 'Z') return true;
    }
    return false;
}

std::string refusal_text(const std::string& reason, const std::string& fallback,
                         const char* command_name) {
    const std::string fallback_text = fallback.empty() ? std::string(tr(kDefaultFallback)) : fallback;
    std::string cleaned = clean_reason(reason);
    if (cleaned.empty()) return fallback_text;

    const std::string lowered = ns::lowercaseASCII(cleaned);
    for (const auto& row : known_refusal_reasons) {
        if (lowered.find(row.pattern) != std::string::npos) return tr(row.message);
    }
    if (reason_is_unreadable(cleaned)) {
        const char* name = command_name && *command_name ? command_name : "a command";
        ns::NSLog(ns::stringWithFormat(kLogTemplate, name, reason));
        return fallback_text;
    }
    if (cleaned[0] >= 'a' && cleaned[0] <= 'z') cleaned[0] = static_cast<char>(cleaned[0] - 'a' + 'A');
    const char last = cleaned.back();
    if (last != '.' && last != '!' && last != '?') cleaned += '.';
    return tr_string(cleaned);
}

std::string refusal_text_or(const std::string& reason, const char* fallback_key,
                            const char* command_name) {
    const char* key = fallback_key && *fallback_key ? fallback_key : kDefaultFallback;
    return refusal_text(reason, tr(key), command_name);
}

}  // namespace qv
