#pragma once
// Type on a path: the options of an item's TextPath, the direction its text runs along the
// outline, how much of the story fits the path (the rest is overset), the ids that tie the
// `textPath` to the item's path, and the list of every item that carries text on its outline.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "projection/items/text_path_info.h"
#include "text/shaping/area_font.h"

namespace idml {
class DocModel;
}  // namespace idml

namespace idml::proxy {

struct StoryLayout;

struct TextPathRef {
    std::string item_self;
    std::string parent_story;
    std::string text_path_self;
};

// An all-zero record: no fit was computed.
struct TextPathFit {
    bool computed = false;
    double path_length = 0;
    double available_length = 0;
    double text_length = 0;
    bool overset = false;
    std::uint64_t fitted_end = 0;
    std::uint64_t overset_bytes = 0;
    std::uint64_t overset_characters = 0;
};

struct TextPathDirection {
    bool reversed = false;  // the text runs against the outline's direction
    bool closed = false;
};

// From the signed area of the first subpath (mirrored by a mirroring ItemTransform); an open
// or missing outline runs forward unless flipped.
[[nodiscard]] TextPathDirection text_path_direction(const PageItemModel& item, bool flipped);

// How far the story's characters, centred one after another with the path spacing between
// them, reach along the room the brackets leave. Each run is measured by prefixes, memoised,
// its overflow found by halving: a few measurements per run.
[[nodiscard]] TextPathFit fit_text_on_path(const PageItemModel& item, const TextPathInfo& info,
                                           const StoryLayout& layout,
                                           const svgscene::AreaMeasureFn& measure);

// Every item with type on a path: the spreads' items, then the master spreads', each in
// document order, depth first through groups and frame contents.
[[nodiscard]] std::vector<TextPathRef> list_text_paths(DocModel& model);
void collect_text_paths(const PageItemModel& item, std::vector<TextPathRef>& out);

}  // namespace idml::proxy
