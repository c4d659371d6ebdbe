#pragma once
// Small operations over story XML that the attribute readers share: child lookup by tag, a
// paragraph's property elements through its style chain, local-formatting tests, element text,
// font-reference cleaning and OpenType tag appenders.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "svgscene/core/node.h"

namespace idml::proxy {

struct FeatureSetting;

// The first child element whose local name equals `tag`; null when none (or for a null node).
[[nodiscard]] const svgscene::Node* child_by_tag(const svgscene::Node* element,
                                                 const std::string& tag);

// The first <Properties> child named `name` on the paragraph element, its paragraph style chain
// or the document's TextDefault; null when none of them holds one.
[[nodiscard]] const svgscene::Node* paragraph_property(DocModel& model,
                                                       const PartNodeRef& paragraph,
                                                       const std::string& name);

// True when the element carries formatting of its own: an attribute that is neither an applied
// style nor a range control, or a <Properties> child with child elements.
[[nodiscard]] bool has_local_formatting(const svgscene::Node* element);

// The decoded text of the element's direct text children.
[[nodiscard]] std::string element_text(const svgscene::Node& element);

// The trimmed font reference; empty for "$ID/", "Nothing" and "$ID/Nothing".
[[nodiscard]] std::string font_reference_or_empty(const std::string& font);

// One to four UTF-8 bytes; the code point is not range-checked.
[[nodiscard]] std::string utf8_of(std::uint32_t code_point);

// The first line of the text that is not blank, trimmed of spaces, tabs, CR and LF.
[[nodiscard]] std::string first_line_trimmed(const std::string& text);

// Case-sensitive substring test.
[[nodiscard]] bool contains(const std::string& text, const char* word);

void append_feature_on(std::vector<FeatureSetting>& list, const char* tag);
void append_feature_off(std::vector<FeatureSetting>& list, const char* tag);

}  // namespace idml::proxy
