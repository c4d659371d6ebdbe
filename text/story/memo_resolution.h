#pragma once
// Paragraph and run resolution through a style memo: a formatting context resolved once while
// the memo lives is answered from it again. Used by the story runs resolution and the story
// layout passes, which install a memo around their work on one story.

#include <string>

#include "idml/model/doc_model.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

struct StyleMemo;

// Through the installed memo when it is bound to this model and the paragraph's story part;
// otherwise resolved directly.
[[nodiscard]] ResolvedParaAttrs memo_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                const PartNodeRef& character, double size);
// The same for a run; without a usable installed memo the call primes a memo of its own (text
// preferences and composite font plans) and drops it at the end.
[[nodiscard]] ResolvedTextAttrs memo_text_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                const PartNodeRef& character,
                                                const std::string& extra_style = {});

// Through `memo`, which is bound to the model and primed. With `use` false nothing is looked up
// in or stored into its caches (its preferences and font plans still serve). Node ids are in
// the memo's story part (0 for none); `missed` is set when the answer was computed.
[[nodiscard]] ResolvedTextAttrs resolve_run_through(StyleMemo& memo, bool use,
                                                    std::uint64_t paragraph,
                                                    std::uint64_t character,
                                                    const std::string& extra_style, bool& missed);
[[nodiscard]] ResolvedParaAttrs resolve_paragraph_through(StyleMemo& memo, bool use,
                                                          std::uint64_t paragraph,
                                                          std::uint64_t character, double size,
                                                          bool& missed);

}  // namespace idml::proxy
