#pragma once
// Transparency of page items: the effective opacity, blend mode, knockout and isolation of one
// category (object, stroke, fill, content) from the item and its object styles, the category
// names, and the blend modes between IDML names and CSS mix-blend-mode keywords. Read by the
// projection, the write-back, the colour commands and selection appearance.

#include <cstdint>
#include <optional>
#include <string>

#include "idml/model/page_item_model.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;

enum TransparencyCategory : std::int32_t {
    kTransparencyObject = 0,
    kTransparencyStroke = 1,
    kTransparencyFill = 2,
    kTransparencyContent = 3,
};

struct BlendingSettings {
    double opacity = 100;  // percent
    std::string blend_mode = "Normal";
    bool knockout_group = false;
    bool isolate_blending = false;
    bool opacity_set = false;
    bool blend_mode_set = false;
    bool knockout_set = false;
    bool isolate_set = false;
    std::int32_t source = 0;  // 0 nothing, 1 the page item, 2 an object style
    std::string source_self;  // the first level that gave anything
};

[[nodiscard]] BlendingSettings read_item_blending(DocModel& model, const PageItemModel& item,
                                                  std::int32_t category);
// Fills only the fields no earlier level set.
void read_blending_setting(const svgscene::Node& setting, std::int32_t source,
                           const std::string& source_self, BlendingSettings& into);
void read_bool_once(const svgscene::Node& node, const char* name, bool& value, bool& set);
[[nodiscard]] const svgscene::Node* find_blending_setting(const svgscene::Node& owner,
                                                          std::int32_t category);
[[nodiscard]] bool style_enables_transparency(const svgscene::Node& style, std::int32_t category);

// Empty for "Normal" (no property written) and for unknown names.
[[nodiscard]] std::string css_blend_mode(const std::string& idml_name);
// The table alone: "Normal" gives "normal".
[[nodiscard]] std::string css_blend_mode_keyword(const std::string& idml_name);
// "Normal" for an empty text and "normal"; empty for an unknown keyword.
[[nodiscard]] std::string blend_mode_from_css(const std::string& keyword);

[[nodiscard]] const char* transparency_setting_name(std::int32_t category);
[[nodiscard]] std::optional<std::int32_t> transparency_category_from_keyword(
    const std::string& keyword);

}  // namespace idml
