#pragma once
// The fixed, ordered list of the 78 character attribute names that a run's attributes are
// resolved from; readers take the answers by position (the underline reader indices 19 to 28,
// the strike-through reader 29 to 38).

#include <string>
#include <vector>

namespace idml::proxy {

[[nodiscard]] const std::vector<std::string>& character_attribute_names();

}  // namespace idml::proxy
