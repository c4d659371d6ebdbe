#pragma once
// Transparency effects (shadows, glows, feathers, bevels) as the page-item writer asks for them,
// until the effects layer is built: the effect parts of an item read as holding no effect, so
// items draw without them while opacity and blending still apply. The writer goes through
// `ItemEffects`, which a caller may replace (tests use a double) without touching the writer.

#include <array>
#include <functional>
#include <string>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// The SVG of one effect part: definitions for the defs, filter and mask ids, ink halo width.
struct EffectMarkup {
    bool present = false;
    std::string markup;
    std::string filter_id;
    std::string mask_id;
    double ink_halo = 0;
};

// One effect part of an item (object, stroke, fill, content); `any` when it holds an effect.
struct EffectPart {
    bool any = false;
};

[[nodiscard]] std::array<EffectPart, 4> effective_transparency(DocModel& model, const PageItemModel& item);
[[nodiscard]] bool has_transparency_effects(const std::array<EffectPart, 4>& parts);
void apply_global_light(std::array<EffectPart, 4>& parts, double angle, double altitude);
// The definitions of one part's effects over `region`; ids are `id_base` + "_flt" and "_msk".
[[nodiscard]] EffectMarkup effects_to_svg_filter(DocModel& model, const EffectPart& part, const Rect& region,
                                                 const std::string& id_base, const Rect& bounds,
                                                 const Mat2x3& matrix, const Rect& stroke_bounds);
// The path's bounds grown by (max(MiterLimit, 1) + 1) × stroke weight when the item is stroked.
[[nodiscard]] Rect stroke_inclusive_bounds(DocModel& model, const PageItemModel& item, const PathGeometry& path);

// The four parts' markup (object, fill, stroke, content) of one item, `id_base` + "_o", "_f",
// "_s" and "_c" as their part ids; all empty when the item has no effect.
using ItemEffects = std::function<std::array<EffectMarkup, 4>(DocModel& model, const PageItemModel& item,
                                                              const std::string& id_base,
                                                              const PathGeometry& geometry)>;
// The item's effects through the readers above.
[[nodiscard]] std::array<EffectMarkup, 4> item_effects(DocModel& model, const PageItemModel& item,
                                                       const std::string& id_base, const PathGeometry& geometry);

}  // namespace idml::proxy
