#pragma once
// The two fonts of a new document: the default-font rules and their resolution against the
// installed fonts, the text of Resources/Fonts.xml, and the text helpers that the font
// substitution of the other new-document part writers shares.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/system_font_probe.h"
#include "idml/package/new_document/new_document_settings.h"

namespace idml {

// A default-font rule: preferred families tried in order, and the entry used when none is
// installed.
struct FontDefaults {
    FontDefaults() = default;
    std::vector<std::string> families;
    std::string face;  // empty asks for the family's first face
    std::int32_t writing_script = 0;
    FontEntry fallback;
};

[[nodiscard]] FontDefaults make_latin_font_defaults();
[[nodiscard]] FontDefaults make_cjk_font_defaults();
// Process-wide rules, built on first use and never changed.
[[nodiscard]] const FontDefaults& latin_font_defaults();
[[nodiscard]] const FontDefaults& cjk_font_defaults();

// The entry a rule chooses among the installed fonts; `probe` may be null.
[[nodiscard]] FontEntry resolve_font_defaults(const SystemFontProbe* probe,
                                              const FontDefaults& defaults);
[[nodiscard]] FontEntry font_entry_from_match(const std::string& family, const SystemFontMatch& match,
                                              std::int32_t writing_script);

// True when the base font is Minion Pro / Regular and the CJK font Kozuka Mincho Pr6N / R.
[[nodiscard]] bool fonts_are_defaults(const NewDocumentSettings& settings);

// The complete text of Resources/Fonts.xml.
[[nodiscard]] std::string newdoc_fonts_part(const NewDocumentSettings& settings);
// One <FontFamily> element (one tab of indentation, ends with a line feed).
[[nodiscard]] std::string newdoc_font_family(const std::string& self, const std::string& family,
                                             const std::vector<FontEntry>& entries);

// ">family</AppliedFont>" with the family escaped as element content.
[[nodiscard]] std::string applied_font_token(const std::string& family);
// Escapes & < > for element content; quotes are copied.
[[nodiscard]] std::string xml_escape_content(const std::string& text);
// Replaces the value of `name` in the first start tag that begins with `tag_start`; the text
// comes back unchanged when there is nothing to replace.
[[nodiscard]] std::string set_attr_in_tag(const std::string& text, const std::string& tag_start,
                                          const std::string& name, const std::string& value);

}  // namespace idml
