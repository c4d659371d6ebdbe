#pragma once
// Running headers: the text of the first or last paragraph (or character run) of a style among
// the text frames on a page, read from the stories' layouts. The text variables of the
// match-style types show it.

#include <functional>
#include <string>

#include "idml/model/doc_model.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

// The laid-out story of a Self; null when there is none.
using StoryLayoutLookup = std::function<const StoryLayout*(const std::string& story_self)>;

struct RunningHeaderQuery {
    std::string style_name;       // a paragraph style, or a character style
    bool paragraph_mode = true;   // match paragraph styles rather than character styles
    bool last_on_page = false;    // the last match rather than the first
};

// The matched text on `page` of `spread`, without its trailing line feeds and carriage returns.
// `resolved` is set once the page could be searched (page, spread and style given, the page of
// positive size), also when nothing matched; the text is then empty.
[[nodiscard]] std::string running_header_on_page(DocModel& model, const PageModel& page,
                                                 const PageItemModel& spread,
                                                 const RunningHeaderQuery& query,
                                                 const StoryLayoutLookup& layouts, bool& resolved);

// The applied paragraph and character style names of a laid-out run, from the story elements
// it came from; empty when they cannot be found.
struct RunStyleNames {
    std::string paragraph;
    std::string character;
};
[[nodiscard]] RunStyleNames run_style_names(DocModel& model, const StoryLayout& layout,
                                            std::size_t run);

}  // namespace idml::proxy
