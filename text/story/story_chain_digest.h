#pragma once
// The fingerprints that tell the projector when a composed story is stale: the layout signature
// of a page item (its XML without paint-only attributes and transparency children), and the
// story layout key that folds the chain digest with the edit generations of the story's part and
// the parts that style and place text. Meaningful only within one process run.

#include <cstdint>
#include <optional>
#include <string>

#include "idml/model/page_item_model.h"
#include "idml/model/story_frames.h"
#include "svgscene/core/node.h"

namespace idml::proxy {

[[nodiscard]] std::string layout_signature(const svgscene::Node& element);

struct StoryLayoutKey {
    std::uint64_t primary = 0;    // moves with the story's own text as well
    std::uint64_t secondary = 0;  // only with the resources and the chain

    friend bool operator==(const StoryLayoutKey&, const StoryLayoutKey&) = default;
};

// Without `chain` the story's chain is read from the story; a given `digest` is used as is.
[[nodiscard]] StoryLayoutKey story_layout_key(DocModel& model, const StoryModel& story,
                                              const StoryFrames* chain = nullptr,
                                              std::optional<std::uint64_t> digest = std::nullopt);
[[nodiscard]] std::uint64_t story_layout_key_primary(DocModel& model, const StoryModel& story);

}  // namespace idml::proxy
