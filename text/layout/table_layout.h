#pragma once
// The laid-out form of a story's table as the story layout and the flow planner hold it, and the
// two table steps they call: resolving a Table element and flowing its rows through bands. Until
// the table model is built, no table resolves, so callers leave table blocks out.

#include <cstdint>
#include <string>
#include <vector>

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct TableChunk {
    std::int32_t frame = -1;
};

struct TableLayout {
    std::int32_t frame = -1;  // frame of the first chunk
    std::vector<TableChunk> chunks;
    std::string stroke_order = "BestJoins";
    std::string header_display;  // "OncePerPage", "OncePerFrame", "RepeatNone", ...
    std::string footer_display;
    std::vector<std::string> row_starts;  // each row's StartRow

    // The table asks for page identities: headers or footers once per page, or a row that
    // starts on a next, odd or even page.
    [[nodiscard]] bool needs_pages() const;
};

struct TableResolution {
    bool ok = false;
    std::string error;
};

// Fills `out` from the Table element `table` of the story part.
[[nodiscard]] TableResolution resolve_table(DocModel& model, std::int32_t story_part,
                                            std::uint64_t table, TableLayout& out);

// One cell of a flow as a table flow sees it.
struct FlowBand {
    double top = 0;
    double bottom = 0;
    std::int32_t frame_index = 0;
    std::int32_t column_index = 0;
    std::int32_t page_key = 0;
    std::int32_t page_number = -1;
};

struct TableFlow {
    bool ok = false;          // false: the table could not be flowed
    bool placed_any = false;  // some piece of it was placed
    bool rows_left = false;   // rows remained when the bands ran out
    bool row_too_tall = false;
    std::size_t band = 0;  // where the text after the table goes on
    double y = 0;
};

[[nodiscard]] TableFlow flow_table(const TableLayout& table, const std::vector<FlowBand>& bands,
                                   std::size_t band, double y);

}  // namespace idml::proxy
