// Both questions are the master spread's page for a binding side.
#include "idml/model/governing_master_page.h"

namespace idml {

PageModel governing_master_page(const MasterSpreadModel& master_spread, const SpreadModel& spread,
                                std::int32_t page_index, bool by_side) {
    return master_spread.page_for_binding(spread, page_index, by_side);
}

PageModel parent_master_page(const MasterSpreadModel& parent_master,
                             const MasterSpreadModel& master_spread, std::int32_t page_index,
                             bool by_side) {
    return parent_master.page_for_binding(master_spread, page_index, by_side);
}

}  // namespace idml
