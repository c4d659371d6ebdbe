#pragma once
// Masks: the `mask` property of an element. Resolving opens a layer clipped to the mask
// region before the element's content; applying draws the mask's content into a luminance
// layer that keeps the element only where the mask is light, and closes both.

#include "render/render_context.h"

namespace svgscene {

struct MaskRecord {
    const Node* mask = nullptr;  // null: drawn unmasked, nothing to undo
    Rect region;                 // element user space, float precision
    Rect bbox;
};

// On success pushes two canvas states that apply_mask pops.
[[nodiscard]] MaskRecord resolve_mask(Ctx& ctx, const Node& node, const Rect& bbox);
void apply_mask(Ctx& ctx, const MaskRecord& record);

}  // namespace svgscene
