#pragma once
// Paragraph and run resolution through the thread's installed style memo: a range resolved
// once while the memo is installed is answered from it again. Used by the story layout passes,
// which install a memo around their work on one story.

#include <string>

#include "idml/model/doc_model.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// Through the installed memo when it is bound to this model and the paragraph's story part;
// otherwise resolved directly.
[[nodiscard]] ResolvedParaAttrs memo_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                const PartNodeRef& character, double size);
// The same for a run; without a usable installed memo the call primes a memo of its own (text
// preferences and composite font plans) and drops it at the end.
[[nodiscard]] ResolvedTextAttrs memo_text_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                const PartNodeRef& character,
                                                const std::string& extra_style = {});

}  // namespace idml::proxy
