#pragma once
// Nested viewports (svg, symbol shown through use): the viewBox mapping and its clip, overflow,
// use targets, and presentation properties read from `style` or from attributes.

#include <string>
#include <unordered_map>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"

namespace svgscene {

// A lookup aid built by its owner (renderer, hit index) over one document: `ids` maps id text to
// element; `clip_rules` caches inherited clip rules (true = even-odd) by node address. Borrows
// the nodes: valid only while the document is unchanged.
struct ElementIndex {
    std::unordered_map<std::string, const Node*> ids;
    std::unordered_map<const Node*, bool> clip_rules;
    bool clip_rules_filled = false;

    // Maps every element id under root (first occurrence wins) and clears the caches.
    void build(const Node& root);
};

struct AspectRatio {
    double align_x = 0.5;
    double align_y = 0.5;
    bool none = false;
    bool slice = false;
};

// Trims space, tab, CR and LF at both ends and lower-cases ASCII letters.
[[nodiscard]] std::string trim_lower(const std::string& text);
// A property from `style` (winning) or from the attribute of that name, trimmed and lower-cased.
[[nodiscard]] std::string style_property(const Node& node, const char* name);
[[nodiscard]] bool clips_overflow(const Node& node);

[[nodiscard]] const Node* find_element_by_id(const Node& start, const std::string& id);
[[nodiscard]] const Node* use_target(const Node& root, const Node& use, const ElementIndex* index);
[[nodiscard]] bool is_viewport_element(const Node& node);

[[nodiscard]] AspectRatio parse_preserve_aspect_ratio(const std::string& text);
bool view_box_matrix(const std::string& view_box, const std::string& preserve, double width,
                     double height, Mat3& out);
// `instance` establishes the viewport: the svg itself, or the use showing a symbol or svg.
bool viewport_matrix(const Node& instance, const Node& viewport, Mat3& out, double* width,
                     double* height);
bool viewport_clip(const Node& instance, const Node& viewport, const Mat3& m,
                   std::vector<Point>* corners, Rect* box);

}  // namespace svgscene
