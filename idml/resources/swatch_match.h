#pragma once
// Finding existing colours and gradients equal to a wanted one (so swatch commands add no
// duplicates), the text of a new Color element and of one colour component, default swatch
// names, and the key by which identical colours are grouped. Nothing here writes.

#include <string>
#include <vector>

#include "idml/resources/gradient_swatch.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// One Color element as text; the arguments go in unescaped (the caller escapes the name).
[[nodiscard]] std::string color_element_xml(const std::string& self, const std::string& name,
                                            bool visible, const std::string& space,
                                            const std::string& color_value,
                                            const std::string& model);
// One ColorValue component, clamped to 0..100: a rounded integer, or at most four decimals
// without trailing zeros.
[[nodiscard]] std::string color_component_text(double value, bool integer);
[[nodiscard]] std::string default_gradient_swatch_name();
// "Black 50%", or "[Black] 50%" when bracketed.
[[nodiscard]] std::string tint_swatch_name(const std::string& base_name, double percent,
                                           bool bracketed);

// The Self of a matching colour, or "" when nothing matches. An RGB colour whose values round
// to the wanted ones wins over any colour whose display colour merely equals it.
[[nodiscard]] std::string find_color_by_rgb(DocModel& model, const std::string& hex);
[[nodiscard]] std::string find_named_color(DocModel& model, const std::string& space,
                                           const std::vector<double>& values);
[[nodiscard]] std::string find_unnamed_color(DocModel& model, const std::string& space,
                                             const std::vector<double>& values);
[[nodiscard]] std::string find_gradient(DocModel& model, const proxy::GradientSpec& spec);

// "Space|Model|ColorValue" as written.
[[nodiscard]] std::string color_key(const svgscene::Node& color);

}  // namespace idml
