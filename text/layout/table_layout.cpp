#include "text/layout/table_layout.h"

namespace idml::proxy {

bool TableLayout::needs_pages() const {
    if (header_display == "OncePerPage" || footer_display == "OncePerPage") return true;
    for (const std::string& start : row_starts)
        if (start == "NextPage" || start == "NextOddPage" || start == "NextEvenPage") return true;
    return false;
}

TableResolution resolve_table(DocModel& model, std::int32_t story_part, std::uint64_t table,
                              TableLayout& out) {
    (void)model;
    (void)story_part;
    (void)table;
    (void)out;
    return {false, "the table element is not resolvable"};
}

TableFlow flow_table(const TableLayout& table, const std::vector<FlowBand>& bands,
                     std::size_t band, double y) {
    (void)table;
    (void)bands;
    TableFlow flow;
    flow.band = band;
    flow.y = y;
    return flow;
}

}  // namespace idml::proxy
