#pragma once
// InDesign's 37 named UI colours, and the colour properties that grid, guide and layer elements
// keep under their <Properties> child (a name of type enumeration, or an RGB list): reading one,
// writing one inside a transaction, and the colour of a layer.

#include <cstdint>
#include <optional>
#include <string>

#include "svgscene/core/node.h"

namespace idml {

class PackageScene;
class PackageTransaction;

// A colour property as read.
struct UiColourRef {
    bool present = false;   // the property element exists
    bool resolved = false;  // red, green and blue hold a colour
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::string text;  // the name as written, the list's numbers, or the default name
};

// The colour of an exact (case-sensitive) UI colour name; outputs untouched when false.
bool ui_colour_rgb(const std::string& name, std::uint8_t& red, std::uint8_t& green,
                   std::uint8_t& blue);
// The first name whose colour is exactly that RGB; empty for none.
[[nodiscard]] std::string ui_colour_name_for_rgb(std::uint8_t red, std::uint8_t green,
                                                 std::uint8_t blue);

// The property `property` under the element's <Properties>; the default name (none: empty)
// stands in when the property is missing.
[[nodiscard]] UiColourRef read_ui_colour_property(const svgscene::Node& element,
                                                  const std::string& property,
                                                  const std::optional<std::string>& default_name);

// Writes `colour_name` as an enumeration property of the owner element through the caller's
// transaction, keeping the text around it. `indent` is the indentation of the owner's children,
// used when the owner has no element child to take it from. False with the refusal text in
// `message`.
bool write_ui_colour_property(PackageScene& package, PackageTransaction& transaction, int part,
                              std::uint64_t owner, const std::string& property,
                              const std::string& colour_name, const std::string& indent,
                              std::string& message);

// A layer's LayerColor as "#rrggbb"; empty when it is missing or does not resolve. Also
// PageItemModel::layer_colour_hex and layer_colour_name on a handle.
[[nodiscard]] std::string layer_colour_hex(const svgscene::Node& layer);
// A layer's LayerColor name as written; empty when it is missing or an RGB list.
[[nodiscard]] std::string layer_colour_name(const svgscene::Node& layer);

}  // namespace idml
