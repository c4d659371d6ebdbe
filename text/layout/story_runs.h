#pragma once
// Resolving a story's flattened paragraphs into one paragraph record per paragraph and a list
// of story runs of uniform, fully resolved character formatting: runs are cut wherever a caller
// span, a nested style or a GREP style applies another character style and wherever a composite
// font switches entry. Every resolution goes through the story's style memo.

#include <cstdint>
#include <limits>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/layout/resolved_run.h"
#include "text/story/flat_blocks.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/style_lists.h"

namespace idml::proxy {

struct StoryLayout;

// Handles blocks[first_block, min(end_block, blocks.size())): each is one flattened paragraph
// of a text block; the last of `blocks` ends the text and carries no line feed. Appends to
// `paragraphs` and `runs`; the runs already in `runs` place the first paragraph handled in the
// story (caller spans are in story offsets). `paragraph_base` is added to each paragraph's index
// in `blocks` to give its ordinal. `part` -1 looks no element up. With `use_memo` the thread's
// installed memo for (model, part) serves, else one opened for the call; without it nothing is
// looked up in or stored into a memo. `layout`, when given, counts the lookups, misses and the
// run pieces made by each kind of override.
void resolve_story_runs(DocModel& model, std::int32_t part,
                        const std::vector<text_detail::FlatParagraph>& blocks,
                        std::uint64_t paragraph_base, std::vector<ResolvedParaAttrs>& paragraphs,
                        std::vector<StoryRun>& runs, StoryLayout* layout, bool use_memo,
                        const std::vector<StyleSpan>* spans, std::uint64_t first_block = 0,
                        std::uint64_t end_block = std::numeric_limits<std::uint64_t>::max());

}  // namespace idml::proxy
