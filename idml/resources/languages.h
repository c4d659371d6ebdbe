#pragma once
// The program's knowledge of IDML languages: the 61 built-in Language rows, resolving a
// reference in any of its written forms, the text of a row, and the mapping of a language to a
// locale code (en_US) and tag (en-US). The document's own rows: idml/resources/document_languages.h.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/percent_decode.h"

namespace idml {

// One Language row. Plain value; a missing attribute reads as an empty string.
struct LanguageInfo {
    std::string Self;
    std::string Name;
    std::string SingleQuotes;
    std::string DoubleQuotes;
    std::string PrimaryLanguageName;
    std::string SublanguageName;
    std::string Id;
    std::string HyphenationVendor;
    std::string SpellingVendor;
    std::uint64_t node_id = 0;  // of the element in designmap.xml; 0 for a built-in row

    // Overrides the caller's primary and sublanguage names with this row's own when it has them.
    void primary_and_sub(std::string& primary, std::string& sublanguage) const;
    // The key of Name, or of Self when Name is empty.
    [[nodiscard]] std::string display_name() const;
};

// The built-in table, in its fixed order; created once, read-only, any thread.
[[nodiscard]] const std::vector<LanguageInfo>& builtin_languages();

// Percent-decoded, then "Language/" and "$ID/" dropped: every written form of a reference to
// one language gives the same key ("English: USA").
[[nodiscard]] std::string language_key(const std::string& reference);
// The first built-in row whose Name or Self key equals the reference's key; null for none.
[[nodiscard]] const LanguageInfo* find_builtin_language(const std::string& reference);

// The one-line <Language ... /> text of the built-in row for the reference; empty for none.
[[nodiscard]] std::string language_row_xml(const std::string& reference);
// & < > " ' as entity references; nothing else changes.
[[nodiscard]] std::string xml_escape_entities(const std::string& text);
// "%" and two hexadecimal digits become that byte; everything else is copied (the one decoder).
using qv::percent_decode;

// "$ID/German: Swiss" -> "German" and "Swiss"; no colon -> the whole name and "".
void split_language_name(const std::string& name, std::string& primary, std::string& sublanguage);

// A leading locale code such as de_DE in "de_DE_2006"; false when the text does not start with one.
[[nodiscard]] bool leading_locale_code(const std::string& text, std::string& code);
// The locale code of a primary and sublanguage name (en_US, de_DE_1901, nn, ...); empty for none.
[[nodiscard]] std::string locale_from_language(const std::string& primary,
                                               const std::string& sublanguage);
// The locale code of a reference through the built-in table; empty for none.
[[nodiscard]] std::string language_locale(const std::string& reference);
// The locale code with every '_' turned into '-'.
[[nodiscard]] std::string locale_tag(const std::string& locale_code);

}  // namespace idml
