#pragma once
// Stand-ins for the resource readers the projection needs until the resources layer provides
// them (id sanitising, interface colours, blend-mode names, item transparency). Each is the
// least the projection asks; swapping in the real reader is a change of this header only.

#include <cstdint>
#include <string>

#include "idml/model/page_item_model.h"
#include "svgscene/core/node.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// Letters, digits, "-" and "_" kept; every other byte becomes "_" (same length).
[[nodiscard]] std::string sanitize_id(const std::string& text);

// One of the 37 interface colour names (exact, case-sensitive); false, outputs untouched,
// for any other name.
bool ui_color_rgb(const std::string& name, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

struct UiColor {
    bool present = false;
    bool readable = false;
    std::uint8_t r = 0, g = 0, b = 0;
};
// A colour named by an element's Properties child `name` (an interface colour name, or a list
// of three numbers), or by an attribute of that name.
[[nodiscard]] UiColor ui_color_property(const svgscene::Node* element, const std::string& name);

// The CSS mix-blend-mode name of an IDML blend mode; empty for "Normal" and unknown names.
[[nodiscard]] std::string css_blend_mode(const std::string& idml_name);

struct PartTransparency {
    double opacity = 100;
    std::string blend_mode = "Normal";
    bool knockout_group = false;
    bool isolate_blending = false;
    std::int32_t source = 0;
    std::string source_self;
};
// One transparency part of an item (0 object, 1 stroke, 2 fill, 3 content) from its own setting
// element and those of its object styles.
[[nodiscard]] PartTransparency read_part_transparency(DocModel& model, const PageItemModel& item,
                                                      std::int32_t part);

}  // namespace idml::proxy
