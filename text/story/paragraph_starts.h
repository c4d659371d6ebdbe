#pragma once
// Where each paragraph of a story layout starts, which paragraph holds a story offset, and which
// paragraphs a projected frame carries overrides for (the frame's paragraphs and the one after
// them), so that the text editor composes the frame's paragraphs as the layout did.

#include <cstdint>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/layout/frame_layout.h"
#include "text/layout/range_context.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

// One start per paragraph: the offset of its first context; a paragraph without a context
// starts where the next one starts (the last one at the last context's offset, or 0).
[[nodiscard]] std::vector<std::uint64_t> paragraph_starts(
    const std::vector<RangeContext>& contexts, const std::vector<std::uint64_t>& context_offsets,
    std::uint64_t paragraph_count);

// Index of the last entry not above x; 0 when there is none.
[[nodiscard]] std::size_t index_at_or_before(const std::vector<std::uint64_t>& sorted_offsets,
                                             std::uint64_t x);

[[nodiscard]] std::size_t paragraph_of_offset(const std::vector<RangeContext>& contexts,
                                              const std::vector<std::uint64_t>& context_offsets,
                                              std::uint64_t paragraph_count, std::uint64_t x);

// The paragraphs [first, last] whose overrides a projected frame carries.
struct FrameParagraphs {
    bool any = false;            // false: the frame carries no override text
    std::size_t first = 0;
    std::size_t last = 0;
    bool starts_inside = false;  // the frame begins inside paragraph `first`
};

// For the return-mode text, `any` is false unless one of the paragraphs carries a break note.
[[nodiscard]] FrameParagraphs frame_paragraphs(const StoryLayout& layout, const FrameText& frame,
                                               bool return_mode);

// A paragraph continued from the previous frame keeps neither its drop cap nor its start break.
void drop_frame_start_members(svgscene::AreaParaOverride& override_record);

// The "data-ovra-para" text of a projected frame (return_mode false) or its
// "data-ovra-para-return" text (true, with the break notes left out of the overrides); empty
// when there is nothing to write.
[[nodiscard]] std::string frame_para_overrides(const StoryLayout& layout, const FrameText& frame,
                                               bool return_mode);

}  // namespace idml::proxy
