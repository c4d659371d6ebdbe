#pragma once
// Gathers what a story holds besides plain text — text variables, data-merge fields, link spans
// and destinations, page references, hidden text, notes, tracked changes and conditional text —
// into the story layout's lists keyed by story offset, from its resolved runs.

#include <cstdint>

#include "idml/model/paragraphs.h"
#include "text/layout/story_layout.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// Fills the offset-indexed members of `layout` from its `runs`, `run_starts` and the counts of
// the ledger that flattening filled. `part` is the package part of the story; every reference
// resolves in it. Elements that do not resolve give empty strings; the runs are not changed.
void collect_offset_indexed(DocModel& document, std::int32_t part, const StoryLedger& ledger,
                            StoryLayout& layout);

// The leading decimal integer of a PageReference's Id (after blanks and a sign); 0 when there is
// none or it does not fit 32 bits.
[[nodiscard]] std::int32_t page_reference_id(const std::string& text);

}  // namespace idml::proxy
