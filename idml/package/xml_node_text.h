#pragma once
// Small tree helpers shared by everything that inserts nodes into package parts: whitespace-only
// text nodes, new text nodes, cleared ids and the first element child. Attribute escaping for part texts
// (`xml_escape_attr`, `xml_attr`) lives in idml/package/new_document/new_document_services.h.

#include <string>

#include "svgscene/core/node.h"

namespace idml {

// True for a text node whose raw text holds only spaces, tabs, line feeds and carriage returns
// (an empty one included); false for every other node.
[[nodiscard]] bool is_whitespace_text(const svgscene::Node& node);

// A new text node holding `text`, with id 0 until a transaction inserts it.
[[nodiscard]] svgscene::Node make_text_node(const std::string& text);

// Sets the id of the node and of everything below it to 0, so that an insertion mints fresh
// ids. Iterative: detached subtrees may be of any depth.
void clear_ids(svgscene::Node& top);

// The first child that is an element; null when there is none.
[[nodiscard]] const svgscene::Node* first_element_child(const svgscene::Node& node);
[[nodiscard]] svgscene::Node* first_element_child(svgscene::Node& node);

}  // namespace idml
