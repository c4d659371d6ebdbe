#pragma once
// The frames through which a story flows and their column areas in spread coordinates, in
// reading order: the strict thread first, then frames the strict read missed, added back along
// their own links so that a damaged thread still has somewhere to flow. Also the story
// preference in effect (orientation and direction).

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/stories.h"
#include "idml/model/text_frame_options.h"

namespace idml {

struct StoryPreferenceInfo {
    bool optical_margin_alignment = false;
    double optical_margin_size = 12;
    std::string frame_type;
    std::string story_orientation;
    std::string story_direction;
};

// The document's default StoryPreference, overridden attribute by attribute by the frame's
// object-style chain (when a frame is given and resolves), then by the story's own child.
[[nodiscard]] StoryPreferenceInfo effective_story_preference(DocModel& model,
                                                             const StoryModel& story,
                                                             const TextFrameModel* frame);
// The story's own StoryPreference only; the defaults when the handle does not resolve.
[[nodiscard]] StoryPreferenceInfo read_story_preference(const StoryModel& story);

struct StoryFrameArea {
    PartNodeRef frame;
    std::int32_t frame_index = 0;
    std::int32_t column_index = 0;
    Rect column;  // in the frame's own coordinates
    Mat2x3 to_spread;
    Rect bounds_in_spread;
};

// Position of the first frame with that Self; the list's size for "", "n" or none.
[[nodiscard]] std::size_t index_of_self(const std::vector<TextFrameModel>& frames,
                                        const std::string& self);

struct StoryFrames {
    std::string self;
    std::vector<TextFrameModel> frames;
    std::vector<StoryFrameArea> areas;
    bool vertical = false;
    bool left_to_right = true;
    bool reversed_columns = false;
    bool thread_clean = false;
    bool thread_broken = false;
    std::string thread_message;
    bool balanced_columns = false;

    // Work state of of_story while it adds unreached frames back.
    struct Chains {
        std::vector<TextFrameModel> unreached;
        std::vector<bool> visited;
    };
    // Appends unreached frames from position `k` along their NextTextFrame links.
    void continue_chain(Chains& work, std::size_t k);

    [[nodiscard]] static StoryFrames of_story(const StoryModel& story);
};

}  // namespace idml
