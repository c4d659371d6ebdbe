#pragma once
// Writing the fixed template elements of new-document parts as text: one tab per nesting
// level, attributes in the order given, Properties children one per line.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace idml {

// Attribute names and values written as they stand (template values hold no markup).
using TemplateAttrs = std::vector<std::pair<std::string_view, std::string_view>>;

// `depth` tabs.
[[nodiscard]] std::string tabs(int depth);

// The attributes as ` name="value"`, in order.
[[nodiscard]] std::string template_attrs_text(const TemplateAttrs& attrs);

// "<name type=\"type\">value</name>".
[[nodiscard]] std::string property_text(std::string_view name, std::string_view type,
                                        std::string_view value);

// An element at `depth` tabs: empty (" />") without properties, else holding one Properties
// element whose children are the given texts (each at depth + 2; a line feed inside a child
// starts a line at the same depth). No final line feed.
// The child texts, each indented by `depth` tabs (inner lines too) and ended by a line feed.
[[nodiscard]] std::string indented_lines(const std::vector<std::string>& children, int depth);

[[nodiscard]] std::string template_element(int depth, std::string_view name,
                                           const TemplateAttrs& attrs,
                                           const std::vector<std::string>& properties = {});

}  // namespace idml
