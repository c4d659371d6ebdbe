#pragma once
// The composite fonts of Resources/Fonts.xml read into plans: each CompositeFont with the
// font, style, size and scaling of every entry. Plans are values; the story text model shares
// them read-only while it resolves runs set in a composite font.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// One CompositeFontEntry; the numbers keep their defaults when absent or not a number.
struct CompositeFontPlanEntry {
    std::string self;
    std::string name;        // as stored, for example "$ID/Kanji"
    std::string class_name;  // the name without a leading "$ID/"
    std::string font_family;  // the entry's applied font; empty when it names none
    std::string font_style;   // without a leading "$ID/"; empty when absent
    double relative_size = 100;
    double horizontal_scale = 100;
    double vertical_scale = 100;
    double baseline_shift = 0;
    bool locked = false;
    bool scale_option = false;
    std::string custom_characters;
    bool operator==(const CompositeFontPlanEntry&) const = default;
};

// One CompositeFont, immutable once read.
struct CompositeFontPlan {
    std::string name;  // as stored
    std::string display_name;
    std::string self;
    std::vector<CompositeFontPlanEntry> entries;  // document order
    bool operator==(const CompositeFontPlan&) const = default;
};

// The text without a leading "$ID/" when more characters follow it; "$ID/" alone stays.
[[nodiscard]] std::string drop_id_prefix(const std::string& text);

// An attribute when present and not empty, else the text of the element's Properties child of
// that name, else empty.
[[nodiscard]] std::string element_property(const svgscene::Node& element, const std::string& name);

// One plan per CompositeFont element of Resources/Fonts.xml, in document order; none when the
// part is missing or not parsed.
[[nodiscard]] std::vector<CompositeFontPlan> composite_font_plans(DocModel& model);

}  // namespace idml
