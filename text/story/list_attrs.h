#pragma once
// Resolving a paragraph's bullets-and-numbering settings from the attribute cascade and the
// BulletChar and NumberingRestartPolicies properties, and the key=value pairs of a list text.

#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/story/cjk_list_attrs.h"

namespace idml::proxy {

[[nodiscard]] ListAttrs resolve_list_attrs(DocModel& model, const PartNodeRef& paragraph);

// Trimmed; empty for "Nothing", "Auto" and "$ID/"; otherwise without a leading "$ID/".
[[nodiscard]] std::string bullet_font_reference(const std::string& text);

// Validates the text as a list text and splits it into trimmed (key, value) pairs.
[[nodiscard]] bool list_attrs_pairs(const std::string& text,
                                    std::vector<std::pair<std::string, std::string>>& pairs,
                                    std::string& failure);

}  // namespace idml::proxy
