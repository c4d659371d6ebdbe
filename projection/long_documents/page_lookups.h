#pragma once
// The pages of a laid-out document as the long-document lookups see them: every page's box in
// its spread's coordinates, the page under a box, the page of an element or of a story offset,
// and the paragraph ranges of a story's text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

// One page of the document's page list, with its bounds mapped into its spread.
struct PageRect {
    PageModel page;
    double x = 0, y = 0, w = 0, h = 0;
};
using PageRectTable = std::vector<PageRect>;

// Every page of every spread, in page-list order.
[[nodiscard]] PageRectTable read_page_rects(DocModel& model);

// The index of the page whose rectangle holds the centre of `box` (edges included); -1 for none
// or for a box without positive width and height. Machine-made files may put every spread at
// the same place, so the pages of the item's own spread part are tried alone when the table has
// any; the whole table only for an item on no spread (`part` -1 or a part without pages).
[[nodiscard]] std::int32_t page_under_box(const PageRectTable& table, const Rect& box,
                                          std::int32_t part);

// The box of a page item in its spread's coordinates; false when its own bounds are empty.
bool item_box_in_spread(const PageItemModel& item, Rect& box);

// Position of a handle (part and node) in a page list; -1 when it does not resolve or is absent.
[[nodiscard]] std::int32_t index_of_page_item(const std::vector<PageModel>& pages,
                                              const PageItemModel& item);

// The position in `pages` of the page under the element with that Self; -1 when the element,
// its bounds, the page or the position is missing.
[[nodiscard]] std::int32_t page_index_of_self(DocModel& model, const PageRectTable& table,
                                              const std::string& self,
                                              const std::vector<PageModel>& pages);

// The page of the frame holding a story offset: the frame whose text range holds it, else the
// last frame with text that ends exactly there; -1 when neither.
[[nodiscard]] std::int32_t page_index_of_offset(DocModel& model, const PageRectTable& table,
                                                const StoryLayout& layout, std::uint64_t offset,
                                                const std::vector<PageModel>& pages);

// The ranges [start, end) of the story text between line feeds, line feeds excluded; the last
// runs to the end of the text.
[[nodiscard]] std::vector<std::pair<std::uint64_t, std::uint64_t>> line_ranges(
    const StoryLayout& layout);

}  // namespace idml::proxy
