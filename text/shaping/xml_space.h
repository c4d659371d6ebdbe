#pragma once
// Whether white space of scene text is preserved: the xml:space flag of an element, inherited
// down the tree. Read by the text paths before they make run text.

#include <cstdint>

#include "svgscene/core/node.h"

namespace svgscene {

// "preserve" (trimmed, any ASCII case) gives true, any other value false, no attribute the
// flag inherited from the parent.
[[nodiscard]] bool xml_space_preserve(const Node& element, bool inherited);
// The flag at the node with that id, applying xml_space_preserve at every element from the
// root down (starting from false); false when no node has the id.
[[nodiscard]] bool xml_space_at(const Node& root, std::uint64_t id);

}  // namespace svgscene
