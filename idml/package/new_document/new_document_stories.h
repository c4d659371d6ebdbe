#pragma once
// The story parts and the styles part of a new document: XML/BackingStory.xml, the empty
// story of the primary text frames, and Resources/Styles.xml.

#include <string>

#include "idml/package/new_document/new_document_settings.h"

namespace idml {

[[nodiscard]] std::string write_new_backing_story(const std::string& xml_story_self);
[[nodiscard]] std::string write_new_story(const std::string& story_self);
[[nodiscard]] std::string write_new_styles(const NewDocumentSettings& settings);

// Removes the sample paragraph styles "Chapter Title", "Body Text" and "TOC Entry" together
// with the line break before each; a text without them comes back unchanged.
[[nodiscard]] std::string remove_sample_paragraph_styles(std::string text);

}  // namespace idml
