#pragma once
// The text of Resources/Preferences.xml of a new document, written from its settings.

#include <string>

#include "idml/package/new_document/new_document_settings.h"

namespace idml {

// The whole part text; the settings have been validated.
[[nodiscard]] std::string write_new_preferences(const NewDocumentSettings& settings);

// The TextDefault element (one tab of indentation, no final line feed) before font substitution.
[[nodiscard]] std::string new_text_default_element();

}  // namespace idml
