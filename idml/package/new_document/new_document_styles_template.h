#pragma once
// The fixed text of Resources/Styles.xml of a new document before its fonts are put in: the
// default character, paragraph, TOC, cell, table and object styles and the trap presets.

#include <string>

namespace idml {

[[nodiscard]] const std::string& new_styles_template();

}  // namespace idml
