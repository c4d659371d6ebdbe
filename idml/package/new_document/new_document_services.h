#pragma once
// The small text and geometry services the new-document factory shares with the rest of the
// IDML layer: locale-free number text, XML escaping, string replacement, the page binding and
// page placement rules, and the language catalogue entry the designmap names.

#include <string>

namespace idml {

// The shortest "%.*g" text with 15, 16 or 17 significant digits that reads back as the same
// double ("%.17g" when none does). NaN and infinities give "0"; a negative zero keeps its sign.
// Locale-free.
[[nodiscard]] std::string format_number_g(double value);

// Escapes & < > " ' and tab, line feed, carriage return for an attribute value.
[[nodiscard]] std::string xml_escape_attr(const std::string& text);

// " name=\"escaped value\"".
[[nodiscard]] std::string xml_attr(const std::string& name, const std::string& value);

// Replaces every occurrence of `what`, resuming after each inserted replacement; an empty
// `what` changes nothing.
[[nodiscard]] std::string replace_all(std::string text, const std::string& what,
                                      const std::string& with);

// True only for the exact binding text "RightToLeft".
[[nodiscard]] bool is_right_to_left_binding(const std::string& binding);

// x translation of a page in its spread: -width for a left page, 0 otherwise; mirrored for a
// right-to-left binding. Never returns a negative zero.
[[nodiscard]] double page_x_in_spread(bool left_page, double width, bool right_to_left);

// One empty <Language> element for a catalogue name, without indentation or line feed; empty
// for a name the catalogue does not hold.
[[nodiscard]] std::string language_element_text(const std::string& language_name);

}  // namespace idml
