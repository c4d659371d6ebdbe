#pragma once
// One resolved run of a story as the story layout hands it to the list markers and the line
// finishing: the run's paragraph (an index into the story's resolved paragraphs) and its
// resolved character attributes. The story layout adds what it keeps of a run beside these.

#include <cstddef>

#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

struct ResolvedRun {
    std::size_t paragraph = 0;
    ResolvedTextAttrs attrs;
};

}  // namespace idml::proxy
