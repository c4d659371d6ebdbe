#pragma once
// Resolving one flattened text block of a story into the layout's records: one paragraph record
// per paragraph and one resolved run per run, each run's text carrying its paragraph's line feed
// where the block text has one.

#include <cstdint>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/layout/resolved_run.h"
#include "text/story/flat_blocks.h"
#include "text/story/paragraph_attrs.h"

namespace idml::proxy {

// `paragraph_count` is the number of the story's paragraphs before this block: the index of
// the block's first paragraph. A paragraph's break type becomes the next paragraph's break note.
void resolve_block_runs(DocModel& model, std::int32_t story_part, const text_detail::FlatBlock& block,
                        std::uint64_t paragraph_count, std::vector<ResolvedParaAttrs>& paragraphs,
                        std::vector<StoryRun>& runs);

}  // namespace idml::proxy
