#pragma once
// Editing package parts so that they look as if the change had been typed into the file: the
// enumeration-property text, indentation and insertion points copied from the tree, opening a
// self-closing element, removal with the whitespace before it, authoring a property under an
// element's Properties, and the range and list checks of every numeric or keyword setting.
// Attribute text comes from xml_escape_attr/xml_attr (idml/package/new_document), detached
// snippets from parse_detached_element (idml/package/preference_authoring.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

class PackageScene;
class PackageTransaction;

// <name type="enumeration">value</name>, the value escaped as attribute text.
[[nodiscard]] std::string enum_element_text(const std::string& name, const std::string& value);
// Absent or empty: `fallback`; exactly "true" or "1": true; anything else false.
[[nodiscard]] bool attr_bool(const svgscene::Node& element, const std::string& name, bool fallback);
// The first element child with that local name, or null.
[[nodiscard]] const svgscene::Node* child_named(const svgscene::Node& element,
                                                const std::string& local);
// The whitespace before the first element child, or `fallback`.
[[nodiscard]] std::string child_indent(const svgscene::Node& element, const std::string& fallback);
// Just after the last element child (before the whitespace that precedes the end tag).
[[nodiscard]] std::size_t index_after_last_element(const svgscene::Node& element);
// A copy with every id 0, opened (tail ">", end tag written) when it was self-closing or had
// no end tag.
[[nodiscard]] svgscene::Node clone_open_element(const svgscene::Node& element);
// Removes the node and the whitespace text before it; nothing when the id is gone.
void remove_node_and_indent(PackageScene& package, PackageTransaction& transaction,
                            std::int32_t part, std::uint64_t id);
// Writes <name type="enumeration">value</name> under the element's Properties, creating or
// opening what is missing. False (message set when given) when nothing could be written.
bool set_enum_property(PackageScene& package, PackageTransaction& transaction, std::int32_t part,
                       std::uint64_t id, const std::string& name, const std::string& value,
                       const std::string& base_indent, std::string* message);
[[nodiscard]] bool is_one_of(const std::string& text, const std::vector<std::string>& list);
// The refusal text of a value outside [minimum, maximum]; empty when absent or acceptable.
[[nodiscard]] std::string check_number_range(std::optional<double> value, double minimum,
                                             double maximum, const std::string& label);

}  // namespace idml
