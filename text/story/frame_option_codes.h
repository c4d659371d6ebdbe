#pragma once
// Small translations the story layout, the frame options and the style panels share: a frame's
// vertical justification as the area's alignment word, its first-baseline offset as the
// composer's first-baseline model, and the effective character attributes of a text position
// with the level each value came from.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"

namespace idml::proxy {

struct CharacterAttrReport {
    std::string key;
    std::string attribute;
    std::string value;
    std::int32_t source = 0;  // an AttrSource

    friend bool operator==(const CharacterAttrReport&, const CharacterAttrReport&) = default;
};

// "center", "bottom", "justify", else "top".
[[nodiscard]] std::string vertical_align_word(const std::string& vertical_justification);
// The first-baseline model code; 1 for the empty text, 0 for anything unknown.
[[nodiscard]] std::int32_t first_baseline_code(const std::string& first_baseline_offset);
// The 22 reported attributes that have a non-empty value, in a fixed order; tints that read as
// negative (none set) are left out. Empty when both ranges are absent.
[[nodiscard]] std::vector<CharacterAttrReport> resolved_character_attributes(
    DocModel& model, const PartNodeRef& character, const PartNodeRef& paragraph);

}  // namespace idml::proxy
