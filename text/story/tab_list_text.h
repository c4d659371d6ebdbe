#pragma once
// The tab-list text of a paragraph's tab stops: the composer's tab-stop list text, written from
// and read into the story model's stop records (the paragraph override and the write-back of
// paragraph edits exchange stops in this form).

#include <string>
#include <vector>

#include "text/story/paragraph_attrs.h"
#include "text/story/tab_stops.h"

namespace idml::proxy {

// True with the stops in position order; false with `out` empty when the text is malformed.
// An alignment outside 0..3 reads as left.
[[nodiscard]] bool read_tab_list(const std::string& text, std::vector<TabStop>& out);
[[nodiscard]] std::string tab_list_text(const std::vector<TabStop>& stops);
[[nodiscard]] std::string para_tab_list_text(const ResolvedParaAttrs& attrs);

}  // namespace idml::proxy
