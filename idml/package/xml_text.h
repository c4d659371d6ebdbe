#pragma once
// Plain XML text conversions of the package store: decoding the entity references of element
// text, and the minimal escaping of values written into the program's own parts.

#include <string>
#include <string_view>

namespace idml {

// Which characters an escape writes as references: markup only (& < >), markup and the double
// quote, the five predefined entities (& < > " ', white space as it is), or everything an
// attribute value must protect (also ' TAB LF CR, and the other C0 controls, which XML cannot
// carry, written as U+FFFD).
enum class XmlEscapeSet { Markup, MarkupAndQuote, Entities, Attribute };

// Appends `text` with the characters of `set` written as entity or character references.
void append_xml_escaped(std::string& out, std::string_view text, XmlEscapeSet set);

// The text with &amp; &lt; &gt; &quot; &apos; and valid numeric references decoded; any other
// "&" stays as written. Never fails.
[[nodiscard]] std::string xml_unescape(const std::string& text);

}  // namespace idml

namespace qv {

// The text with & < > and the double quote written as entity references; every other byte, the
// apostrophe and control characters included, is copied.
[[nodiscard]] std::string xml_escape(const std::string& text);
// The text with & < > " and ' written as the five predefined entities; every other byte copied.
[[nodiscard]] std::string xml_escape_entities(const std::string& text);

}  // namespace qv
