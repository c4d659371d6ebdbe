#pragma once
// The range contexts of a story layout: one per text run, in story order, each with where it
// starts, which paragraph holds it and its resolved character attributes. Paragraph lookups,
// line finishing and the composer hooks read them.

#include <cstdint>

#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

struct RangeContext {
    std::uint64_t start = 0;      // story offset
    std::uint64_t paragraph = 0;  // index into the story's paragraph records
    ResolvedTextAttrs attrs;
};

}  // namespace idml::proxy
