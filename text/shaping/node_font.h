#pragma once
// The font of scene text that is not area text: font properties of one element (attributes or
// `style` declarations), their cascade from the root to a node, fonts from the text editor's
// character-style maps, and when two fonts shape alike.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "svgscene/core/node.h"
#include "text/shaping/text_font.h"

namespace svgscene {

class Scene;

// An editor character-style map: short keys ("ff", "fs", "fw", "fi", "ts") to value texts.
using StyleMap = std::map<std::string, std::string>;

// The trimmed value of one presentation property; a non-empty `style` declaration wins over
// the attribute. Empty when the element gives neither.
[[nodiscard]] std::string text_property_value(const Node& element, const char* name);
// The trimmed value of the declaration `name` (case-sensitive) in a style attribute's text.
[[nodiscard]] std::string style_declaration_value(const std::string& style, const char* name);
// Stores value / 100 when the property is a finite number above 0; otherwise leaves `out`.
void percent_property(const Node& element, const char* name, double& out);

// Overwrites the fields (and the anchor: 0 start, 1 middle, 2 end) the element gives a usable
// value for; leaves the others.
void apply_node_font_properties(const Node& element, TextFont& font, int& anchor);

// The nodes from `root` down to and including the node with that id, appended to `out`; false
// (and `out` untouched) when the node is not below the root.
bool path_to_node(const Node& root, std::uint64_t id, std::vector<const Node*>& out);

// Resets font, anchor (and space flag) to the defaults, then applies every element on the path
// from the root to the node, root first. Without a path the path is searched depth first; a node
// that is not found leaves the defaults. The space flag receives the node's xml:space state.
void cascade_text_font(const Node& root, std::uint64_t id, TextFont& font, int& anchor,
                       const std::vector<const Node*>* path = nullptr, bool* space = nullptr);
// The same from a scene's document root; the scene's parent index gives the path when it is
// current. Without a scene, or when the node is unknown, the defaults.
void font_at_node(Scene* scene, std::uint64_t id, TextFont& font, int& anchor);

// The value stored under `key`, or null when absent or empty.
[[nodiscard]] const std::string* style_map_find(const StyleMap& map, const char* key);
// A copy of `base` with the map's family, size, weight, style and tracking applied.
[[nodiscard]] TextFont font_from_style_map(const TextFont& base, const StyleMap& map);

}  // namespace svgscene
