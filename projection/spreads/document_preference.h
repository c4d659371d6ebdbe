#pragma once
// The least the page chrome needs of the document's DocumentPreference: bleed and slug offsets
// with their uniform-size switches, the intent, and the margin and column guide colours. A
// stand-in until the preferences layer reads the whole preference.

#include <cstdint>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"

namespace idml {

struct GuideColor {
    bool present = false;
    std::uint8_t r = 0, g = 0, b = 0;
};

struct DocumentPreferences {
    bool present = false;
    double bleed_top = 0, bleed_bottom = 0, bleed_inside = 0, bleed_outside = 0;
    bool bleed_uniform = false;
    double slug_top = 0, slug_bottom = 0, slug_inside = 0, slug_outside = 0;
    bool slug_uniform = false;
    std::string intent = "PrintIntent";
    GuideColor margin_guide;  // absent unless readable
    GuideColor column_guide;

    [[nodiscard]] bool has_bleed() const;
    [[nodiscard]] bool has_slug() const;
    // The page box grown by the offsets (negative ones count as 0); on a verso page the outside
    // offset goes to the left.
    [[nodiscard]] Rect bleed_box(const Rect& page, bool verso) const;
    [[nodiscard]] Rect slug_box(const Rect& page, bool verso) const;
};

[[nodiscard]] DocumentPreferences read_document_preference(DocModel& model);

}  // namespace idml
