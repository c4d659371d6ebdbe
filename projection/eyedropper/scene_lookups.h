#pragma once
// Lookups over a projected scene for the commands that start from a picked node (the eyedropper
// above all): the frame and story-text halves of a text frame, the frame group of a picture,
// the accumulated transform and clip of a node, attribute samples and their paint summary, and
// the paragraph override carried onto every paragraph of a target.

#include <string>
#include <vector>

#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

namespace idml::proxy {

struct AttrSample {
    std::string name;
    bool missing = false;
    std::string value;
};

struct PaintSummary {
    bool has_fill = false;
    std::string fill;
    std::string fill_swatch;
    bool has_stroke = false;
    std::string stroke;
    std::string stroke_swatch;
};

namespace proxy_detail {
// The first element below `root` (depth first, document order) with that `data-idml-self` that
// is a story text node (`want_text`) or a non-text element with a `data-idml-kind`.
[[nodiscard]] const svgscene::Node* find_half(const svgscene::Node& root, const std::string& self,
                                              bool want_text);
}  // namespace proxy_detail

// A `text` element with a story and a Self, outside any table cell.
[[nodiscard]] bool is_story_text_node(const svgscene::Node& node);
[[nodiscard]] const svgscene::Node* frame_half_of(const svgscene::Node& root, const svgscene::Node& node);
[[nodiscard]] const svgscene::Node* text_half_of(const svgscene::Node& root, const svgscene::Node& node);
// The first element from `node` down whose `data-idml-frame-self` is `frame_self`.
[[nodiscard]] const svgscene::Node* find_frame_node(const svgscene::Node& node, const std::string& frame_self);
// The first `image` element, `node` itself first, with a non-empty `data-idml-content-self`.
[[nodiscard]] const svgscene::Node* first_placed_image(const svgscene::Node& node);
// The first element with a non-empty `data-idml-frame-self` whose first placed image is `image`.
[[nodiscard]] const svgscene::Node* find_graphic_group_of_image(const svgscene::Node& root,
                                                                const svgscene::Node& image);
// `running` times the transforms of every element from `start` down to `target` (its own
// included) into `out`; false when `target` is not below `start`.
bool accumulated_transform_to(const svgscene::Node& start, const svgscene::Node& target,
                              const svgscene::Mat3& running, svgscene::Mat3& out);
// Whether `point` (in the node's user space) lies inside the node's `clip-path`, whose reference
// is looked up below `root`; true without a clip; false with `readable` cleared when the clip
// cannot be turned into paths.
[[nodiscard]] bool point_in_clip_path(const svgscene::Node& root, const svgscene::Node& node,
                                      svgscene::Point point, bool& readable);
// False when |det| is at most 1e-12.
[[nodiscard]] bool invert_matrix(const svgscene::Mat3& m, svgscene::Mat3& out);
[[nodiscard]] bool is_url_reference(const std::string& text);

// Appends (name, value) when the node has the attribute with a value, else (name, default) when
// a default is given, else a missing entry.
void sample_attribute(const svgscene::Node& node, const std::string& name, std::vector<AttrSample>& list,
                      const char* fallback = nullptr);
[[nodiscard]] PaintSummary paint_summary(const std::vector<AttrSample>& samples);
// The first override of `override_text` repeated once per paragraph of the text node.
[[nodiscard]] std::string spread_paragraph_override(const std::string& override_text,
                                                    const svgscene::Node& text_node);
[[nodiscard]] const char* eyedropper_undo_name();

}  // namespace idml::proxy
