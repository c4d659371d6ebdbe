#pragma once
// The ordered list of named swatches that the Swatches palette, the swatch reports and the
// swatch commands work from: the swatch elements of Resources/Graphic.xml with their display
// colours, colour groups and inks, in the order the document's colour groups give them.

#include <string>
#include <string_view>
#include <vector>

namespace idml {

class DocModel;

struct SwatchInfo {
    std::string self;
    std::string name;
    std::string kind;  // Color, Tint, Gradient, Swatch, MixedInk or MixedInkGroup
    std::string space;
    std::string model;
    std::vector<double> values;  // ColorValue; the numbers before a bad token stay
    std::string hex;             // display colour at full tint; empty for gradients, no paint
                                 // and colours that cannot be resolved
    bool none = false;           // the swatch means no paint
    double tint_value = -1;      // a Tint's TintValue (100 when unreadable); -1 for other kinds
    std::string base_color;      // of a Tint or a MixedInkGroup
    std::string group;           // the name of the colour group that holds it
    std::vector<std::string> inks;     // of a MixedInk or MixedInkGroup
    std::vector<double> ink_percents;  // of a MixedInk or MixedInkGroup
    bool global = true;
};

// Color, Tint, Gradient, Swatch, MixedInk or MixedInkGroup: the element kinds that are swatches.
[[nodiscard]] bool is_swatch_kind(std::string_view kind);

// Named, visible swatches in display order; empty without a usable Resources/Graphic.xml.
[[nodiscard]] std::vector<SwatchInfo> list_swatches(DocModel& model);

}  // namespace idml
