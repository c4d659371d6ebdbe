#pragma once
// The effective fill or stroke of a page item as the proxy SVG needs it: "none", a display
// colour or a reference to a gradient definition added to the caller's list, with the tint and
// overprint of a paint slot. Read by the projection of page items and spreads, selection
// appearance and the colour commands. Nothing is cached.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/page_item_model.h"

namespace idml {

class DocModel;

struct ItemPaint {
    std::string paint = "none";  // "none", "#rrggbb" or "url(#id)"
    std::string swatch;          // the colour attribute's value
    std::int32_t swatch_source = 0;
    bool gradient = false;
    bool none = false;
    bool fallback = false;  // the swatch did not resolve and black stands in
    double tint = -1;       // -1 when absent, not a number, or a gradient
    std::int32_t tint_source = 0;
};

// (id, definition text) pairs, owned by the caller, which writes them into the SVG's defs.
using GradientDefinitions = std::vector<std::pair<std::string, std::string>>;

[[nodiscard]] ItemPaint read_item_paint(DocModel& model, const PageItemModel& item, bool stroke,
                                        GradientDefinitions& definitions);
[[nodiscard]] double read_item_tint(DocModel& model, const PageItemModel& item, bool stroke,
                                    std::int32_t* source);
[[nodiscard]] bool read_item_overprint(DocModel& model, const PageItemModel& item, bool stroke,
                                       std::int32_t* source);
// The value the object-style cascade gives for the attribute, or an empty text.
[[nodiscard]] std::string item_attr_value(DocModel& model, const PageItemModel& item,
                                          const std::string& name);
[[nodiscard]] const char* paint_slot_name(bool stroke);
// "idmlgrad_", the sanitised item Self, "_" and the slot name.
[[nodiscard]] std::string item_gradient_id(const std::string& item_self, bool stroke);

}  // namespace idml
