#pragma once
// Resolves an element's `clip-path` into outlines, rules and a box, and the clip-rule an element
// inherits. Used by the renderer, the hit index and the bounds walkers.

#include <cstddef>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/use_expansion.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

// The id of "url(#id)" (trimmed, quotes allowed); empty for anything else.
[[nodiscard]] std::string parse_url_ref(const std::string& text);

// The node's own clip-rule; false (even_odd unchanged) when it declares none usable.
bool read_clip_rule(const Node& node, bool& even_odd);
// The clip-rule `node` inherits from its ancestors (true for even-odd).
[[nodiscard]] bool inherited_clip_rule(const Node& root, const Node& node, ElementIndex* index);
bool find_inherited_clip_rule(const Node& from, const Node& target, bool rule, bool* out,
                              int depth);
void fill_clip_rule_cache(const Node& node, bool rule, int depth, ElementIndex& index,
                          std::size_t& remaining);

[[nodiscard]] const Node* clip_path_element(const Node& root, const Node& node,
                                            const ElementIndex* index);
bool clip_units_matrix(const Node& root, const Node& target, const Node& clip,
                       const ElementIndex* index, Mat3& out);

void collect_subtree_bbox(const Node& root, const Node& node, const Mat3& m, Rect& out,
                          const ElementIndex* index, int depth, UseWalkState* state = nullptr);
void collect_clip_geometry(const Node& root, const Node& node, const Mat3& m,
                           const ElementIndex* index, Rect& box, std::vector<Path>* paths,
                           std::vector<bool>* rules, bool rule, int depth,
                           UseWalkState* state = nullptr);
bool resolve_clip(const Node& root, const Node& node, const Mat3& m, Rect* box,
                  std::vector<Path>* paths, ElementIndex* index, std::vector<bool>* rules);
[[nodiscard]] Rect clip_rect_for_node(const Node& root, const Node& node, const Mat3& m,
                                      const Rect& clip);

}  // namespace svgscene
