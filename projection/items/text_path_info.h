#pragma once
// The options of type on a path as an item's first TextPath child holds them, and the ids that
// tie the item's path to the text laid along it. The page-item writer and the type-on-a-path
// writer read them.

#include <string>

#include "idml/model/page_item_model.h"

namespace idml {

// The first TextPath child of an item; absent attributes keep the defaults.
struct TextPathInfo {
    bool present = false;
    std::string self;
    std::string parent_story;
    std::string path_effect;
    std::string path_alignment;
    std::string text_alignment;
    bool flipped = false;
    double path_spacing = 0;
    double start_bracket = 0;
    double end_bracket = -1;  // none
};

}  // namespace idml

namespace idml::proxy {

[[nodiscard]] TextPathInfo read_text_path_info(const PageItemModel& item);

// "idmltph_" and "idmltp_" with the sanitized Self: the item path's and the text's ids.
[[nodiscard]] std::string text_path_id(const std::string& self);
[[nodiscard]] std::string text_path_text_id(const std::string& self);

}  // namespace idml::proxy
