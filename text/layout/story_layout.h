#pragma once
// The record one layout pass of a story produces: its flattened text, resolved runs and
// paragraphs, the frames of its thread with their lines, and the result a pass hands back. The
// projection, the write-back and the story queries read it; it is built on one thread, then
// moved and only read.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "text/layout/frame_layout.h"
#include "text/layout/offset_marks.h"
#include "text/layout/paragraph_decoration.h"
#include "text/layout/resolved_run.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/paragraph_attrs.h"

namespace idml::proxy {

struct StoryLayout {
    bool composed = false;  // set last: nothing else is trusted while it is false
    bool complete = true;
    std::string story_self;
    std::uint32_t story_part = std::numeric_limits<std::uint32_t>::max();  // none: all bits set
    std::string text;  // paragraphs end with one "\n", the last has none
    // Where each run starts, then the end offset after the last run.
    std::vector<std::uint64_t> run_starts;
    std::vector<ResolvedRun> runs;
    std::vector<ResolvedParaAttrs> paragraphs;
    // 0, then every offset that follows a "\n" of text.
    std::vector<std::uint64_t> paragraph_starts;
    bool vertical_chain = false;
    bool left_to_right = true;
    std::vector<FrameLayout> frames;  // one per frame of the thread, in thread order
    bool overset = false;
    // Rule, border and shading boxes: per paragraph, per cell of each frame that shows one.
    std::vector<ParagraphDecoration> decorations;
    std::shared_ptr<const HyphenExceptions> hyphen_exceptions;
    std::vector<FootnoteLayout> footnotes;
    // Offset-indexed collections, in story order (markers and page references sorted by offset).
    std::vector<TextVariableMark> text_variables;
    std::vector<MergeFieldMark> merge_fields;
    std::vector<StoryMarker> markers;
    std::uint64_t link_source_count = 0;
    std::uint64_t destination_count = 0;
    std::vector<PageReferenceMark> page_references;
    std::uint64_t page_reference_count = 0;

    [[nodiscard]] std::uint64_t text_length() const { return text.size(); }
    [[nodiscard]] bool has_story_part() const {
        return story_part != std::numeric_limits<std::uint32_t>::max();
    }

    // The first frame with that Self; frames.size() when none has it.
    [[nodiscard]] std::uint64_t frame_index(const std::string& self) const;
    // False when the frame does not exist or the offset lies beyond its text; the offset equal
    // to the frame's length (the caret after its last character) is accepted.
    bool story_offset(std::uint64_t frame, std::uint64_t offset, std::uint64_t& out) const;
};

// What one layout pass of a story hands back.
struct StoryLayoutResult {
    bool ok = false;  // the pass ran; with layout.composed the result is usable
    std::string error;
    StoryLayout layout;

    // Story bytes beyond the last composed line; 0 unless the result is usable.
    [[nodiscard]] std::uint64_t overset_length() const;
};

}  // namespace idml::proxy
