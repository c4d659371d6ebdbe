#pragma once
// The built-in default texts of the document preference elements that the program may author,
// and the canonical order of the preference elements. Used by the new-document preferences
// writer and by whatever authors a missing preference element.

#include <cstdint>
#include <string>

namespace idml {

// The default text of a preference element (starting with a tab, no final line feed); empty
// for a name without a default text and for an empty name.
[[nodiscard]] std::string default_preference_xml(const std::string& name);

// Position of a preference element in the canonical order, -1 when it is not in the order.
[[nodiscard]] std::int32_t preference_order_index(const std::string& name);

}  // namespace idml
