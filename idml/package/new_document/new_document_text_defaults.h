#pragma once
// The default text formatting of a new document: the attributes and Properties children that
// the preferences' TextDefault and the styles' "[No paragraph style]" both carry.

#include <string>
#include <vector>

namespace idml {

struct TextAttribute {
    const char* name;
    const char* value;
};

// Appends ` name="value"`; the value is already in its written (escaped) form.
void append_text_attribute(std::string& out, const TextAttribute& attribute);

// The TextDefault attributes, in the order they are written.
[[nodiscard]] const std::vector<TextAttribute>& text_default_attributes();

// The Properties children, one element text each without indentation; a child written on two
// lines holds a line feed before its end tag.
[[nodiscard]] const std::vector<std::string>& text_default_property_lines();

}  // namespace idml
