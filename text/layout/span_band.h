#pragma once
// Where one band of paragraphs that span or split columns (or of single-column paragraphs
// between them) was placed when the column-span flow rebuilt a story's cells.

#include <cstdint>

namespace idml::proxy {

struct SpanBandPlacement {
    std::int32_t kind = 0;   // 0 single column, 1 span columns, 2 split columns
    std::int32_t frame = 0;  // the frame where the band starts
    double top = 0;
    double bottom = 0;
    bool settled = false;  // the group's text ended inside the band
    bool balanced = false;
    std::uint64_t first_cell = 0;  // in the rebuilt cells
    std::uint64_t cell_count = 0;
    std::uint64_t first_paragraph = 0;
    std::uint64_t paragraph_count = 0;
    std::int32_t columns = 0;
};

}  // namespace idml::proxy
