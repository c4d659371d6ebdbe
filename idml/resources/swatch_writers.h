#pragma once
// The XML text of new Color and Tint swatches, Selfs made from swatch names, the standard
// "C=.. M=.. Y=.. K=.." and "R=.. G=.. B=.." names, and the label that marks a colour swatch as
// not global.

#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

// Empty unless `model` is "Process" or "Spot". Four values give a CMYK colour of whole
// percentages; any other count an RGB colour from `hex`.
[[nodiscard]] std::string named_color_xml(const std::string& self, const std::string& name,
                                          const std::string& hex,
                                          const std::vector<double>& values,
                                          const std::string& model);
[[nodiscard]] std::string unnamed_color_xml(const std::string& self, const std::string& hex,
                                            const std::vector<double>& values, bool integer);
[[nodiscard]] std::string unnamed_rgb_color_xml(const std::string& self, const std::string& hex);
[[nodiscard]] std::string tint_xml(const std::string& self, const std::string& name,
                                   const std::string& base_color, double tint_value);

// The kind prefix, "/", and the name with "%" written "%25".
[[nodiscard]] std::string self_for_name(const std::string& prefix, const std::string& name);
[[nodiscard]] std::string tint_self_for_name(const std::string& name);
// "C=100 M=0 Y=0 K=0" for four CMYK values, "R=.. G=.. B=.." for three RGB ones, else "".
[[nodiscard]] std::string color_value_name(const std::string& space,
                                           const std::vector<double>& values);

// `indent` is the line break and indentation at which Properties stands.
[[nodiscard]] std::string global_color_label_xml(const std::string& indent);
// Opens a self-closing element text (standing at `indent`) around the not-global label;
// unchanged when the text is not a self-closing element.
[[nodiscard]] std::string add_global_color_label(const std::string& element,
                                                 const std::string& indent);
[[nodiscard]] bool is_global_color(const svgscene::Node& element);

}  // namespace idml
