#pragma once
// Where a table and a table cell ended up, read from committed story layouts: whether a table
// was drawn and in how many chunks, its overset and diagnosis, the cell holding a nested
// table, and the page that shows a cell. Nothing is laid out here.

#include <cstdint>
#include <string>
#include <vector>

#include "text/layout/story_layout.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct TablePlacement {
    bool found = false;
    bool drawn = false;  // at least one chunk
    bool overset = false;
    bool exhausted = false;  // the story's frames ran out before the table
    std::int32_t portions = 0;
    std::string story;
    std::string frame;  // the last frame of the story's chain
    std::string diagnosis;
    bool nested = false;
    std::string host_cell;
};

// The story layouts a query searches, in ascending order of story Self; layouts that are not
// composed are passed over.
using CommittedLayouts = std::vector<const StoryLayout*>;

// The placement of the table `table_self`; the default record when no layout holds it.
[[nodiscard]] TablePlacement table_placement_in(const CommittedLayouts& layouts,
                                                const std::string& table_self);
// The index, in document order, of the page whose bounds hold the centre of the cell's first
// non-repeated occurrence in a top-level table; -1 when there is none.
[[nodiscard]] std::int32_t cell_page_index_in(DocModel& model, const CommittedLayouts& layouts,
                                              const std::string& cell_self);

}  // namespace idml::proxy
