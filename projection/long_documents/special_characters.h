#pragma once
// Special characters in projected story text: the placeholders that stand for page numbers, the
// section marker, footnote references, text variables and data-merge fields become what the
// reader sees; the others (indent to here, inline items, notes...) disappear.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "idml/model/doc_model.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

class ProxyProjector;

// What the resolution of one projected frame needs. Copies share the lazily found next and
// previous page names and section marker, so each is looked up at most once per frame.
struct MarkerContext {
    ProxyProjector* projector = nullptr;
    DocModel* model = nullptr;
    PageItemModel frame;
    const StoryLayout* layout = nullptr;  // null: footnotes, variables and fields unresolved
    std::string page_name;                // the frame's page; empty when it is on none

    struct Lazy {
        bool next_done = false;
        bool previous_done = false;
        bool section_done = false;
        std::string next;
        std::string previous;
        std::string section;
    };
    std::shared_ptr<Lazy> lazy = std::make_shared<Lazy>();
};

// The display text of `text`, whose first byte stands at story offset `offset`. A text without
// placeholders comes back unchanged.
[[nodiscard]] std::string resolve_special_characters(const MarkerContext& context,
                                                     const std::string& text, std::uint64_t offset);

// The same, as the tab and bidirectional paths of the text projection take it.
using SpecialCharacterResolver =
    std::function<std::string(const MarkerContext&, const std::string&, std::uint64_t)>;

}  // namespace idml::proxy
