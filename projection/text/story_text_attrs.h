#pragma once
// The parts of a frame's `text` element that are computed from the story layout alone: the base
// attributes, columns and cell starts, wrap exclusions, grid, blocks and vertical flavour,
// kinsoku text, replacements, anchor spans, empty-line sizes and the space runs at run
// boundaries. The story text writer puts them together.

#include <cstddef>
#include <string>

#include "text/layout/story_layout.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// The attributes every run of the frame is written against: those of the run of the first
// segment of its first line, else the story's first run, else `defaults`.
[[nodiscard]] const ResolvedTextAttrs& frame_base_attrs(const StoryLayout& story, const FrameLayout& frame,
                                                        const ResolvedTextAttrs& defaults);
// "x,y,w,h" per column joined by ";" (a fifth field 0 for a column whose flag is 0); empty for
// fewer than two columns.
[[nodiscard]] std::string frame_columns_text(const FrameLayout& frame);
// Where each column's text starts in the frame text, comma-joined; empty for fewer than two
// columns or when a start falls outside the frame text.
[[nodiscard]] std::string frame_cell_starts(const StoryLayout& story, const FrameLayout& frame,
                                            std::size_t frame_index);
// The kinsoku text of the story's first paragraph that has custom kinsoku settings.
[[nodiscard]] std::string story_kinsoku_text(const StoryLayout& story);
// "start:end:hex" (frame-relative) for each footnote reference in the frame, hex the bytes of
// its number; then "start:end:" for each inline page item in the frame text.
[[nodiscard]] std::string frame_replacements(const StoryLayout& story, const FrameLayout& frame);
// The Selfs of the story's tables that no frame shows a row of, space-joined.
[[nodiscard]] std::string unplaced_tables(const StoryLayout& story);
// "start:end:width:height" of each warichu span that takes room in a line, by start.
[[nodiscard]] std::string frame_anchor_spans(const FrameLayout& frame);
// "offset:size" of each empty line, so that the editor gives it its height.
[[nodiscard]] std::string frame_run_sizes(const FrameLayout& frame);
// The space-run tspans of whitespace at run boundaries whose attributes differ.
[[nodiscard]] std::string frame_space_runs(const StoryLayout& story, const FrameLayout& frame,
                                           const ResolvedTextAttrs& base);
// "id:x,y,w,h" of each wrap exclusion, space-joined per column area of the frame, the groups
// joined by ";"; empty when no area of the frame has one.
[[nodiscard]] std::string frame_wrap_exclusions(const StoryLayout& story, std::size_t frame_index);
// The CJK layout grid text of the frame's first area; empty without a grid that is on.
[[nodiscard]] std::string frame_layout_grid_text(const StoryLayout& story, std::size_t frame_index);
// "offset:number" (frame-relative) of each reserved block strictly inside the frame text.
[[nodiscard]] std::string frame_blocks_text(const StoryLayout& story, const FrameLayout& frame);
// "v" or "vl" (vertical lines progressing left to right) for a vertical story, else empty.
[[nodiscard]] std::string story_vertical_flavour(const StoryLayout& story);
// Superscript, subscript or small caps in the base, the runs of the frame's lines or their
// list markers.
[[nodiscard]] bool frame_uses_supersub(const StoryLayout& story, const FrameLayout& frame,
                                       const ResolvedTextAttrs& base);

}  // namespace idml::proxy
