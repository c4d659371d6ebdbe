#pragma once
// Page items anchored in a story's text: what each takes in its line before the text is
// composed (its advance and the em size that makes the line tall enough), and where each stands
// once the frames are composed.

#include <cstdint>
#include <map>
#include <string>

#include "idml/model/item_geometry.h"
#include "idml/model/part_node_ref.h"
#include "text/composer/area_types.h"
#include "text/layout/anchored_placement.h"

namespace idml {
class DocModel;
struct PageItemModel;
}  // namespace idml

namespace idml::proxy {

struct StoryLayout;

struct AnchoredItem {
    PartNodeRef item;
    std::string self;
    std::string element;
    std::uint64_t ordinal = 0;
    AnchoredSettings settings;
    Rect bounds;
    double advance = 0;
    double em_size = 0;
};

// The item's own AnchoredObjectSetting; the defaults for what it does not say.
[[nodiscard]] AnchoredSettings read_anchored_settings(const PageItemModel& item);

// The item's bounds in its parent's space: a group's children united and mapped by its
// transform, any other item its path mapped by its transform; empty for an item without area.
[[nodiscard]] Rect item_bounds(const PageItemModel& item);

// Run index -> the item anchored there, for every run whose anchored item resolves.
[[nodiscard]] std::map<std::uint64_t, AnchoredItem> collect_anchored_items(
    DocModel& document, const StoryLayout& layout);

// Places every anchored item of the composed layout into layout.anchored and counts the
// anchors in no line and the positions pinned into their frame.
void place_anchored_items(DocModel& document, const svgscene::AreaMeasureFn& measure,
                          StoryLayout& layout);

}  // namespace idml::proxy
