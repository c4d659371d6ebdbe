#include "text/layout/table_layout.h"

namespace idml::proxy {

namespace {

bool paints(const std::string& swatch) {
    return !swatch.empty() && swatch != "Swatch/None" && swatch != "None";
}

}  // namespace

bool CellStroke::is_visible() const { return weight > 0 && paints(color); }

bool CellStroke::has_visible_gap() const {
    return is_visible() && paints(gap_color) && gap_color != "Color/Paper";
}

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
