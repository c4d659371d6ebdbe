// Following a page's master chain to the layout grid that governs it.
#include "idml/resources/layout_grid_resolution.h"

#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/governing_master_page.h"

namespace idml {
namespace {

// A master chain longer than this stops: chains may loop through several masters.
constexpr int kMaxMasterPages = 32;

}  // namespace

std::int32_t page_index_by_self(const PageItemModel& spread, const std::string& self) {
    if (self.empty() || !spread.resolves()) return 0;
    const std::vector<PageModel> pages = SpreadModel(spread).pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].attr("Self") == self) return static_cast<std::int32_t>(i);
    }
    return 0;
}

LayoutGridResolution effective_layout_grid(DocModel& model, const PageItemModel& page,
                                           const PageItemModel& spread, std::int32_t page_index,
                                           bool by_side) {
    LayoutGridResolution r;
    if (const svgscene::Node* node = page.node()) {
        const PageGridInfo own = read_page_grid(*node);
        r.GridStartingPoint = own.GridStartingPoint;
        r.UseMasterGrid = own.UseMasterGrid;
        if (own.grid.present) {
            r.grid = own.grid;
            r.source = "Page";
            return r;
        }
        if (own.UseMasterGrid) {
            MasterSpreadModel m = PageModel(page).applied_master();
            PageModel q;
            if (m.resolves()) q = governing_master_page(m, SpreadModel(spread), page_index, by_side);
            for (int step = 0; step < kMaxMasterPages && q.resolves() && m.resolves(); ++step) {
                const PageGridInfo master = read_page_grid(*q.node());
                if (master.grid.present) {
                    r.grid = master.grid;
                    r.source = "Quorvel";
                    r.master_page_self = q.attr("Self");
                    r.master_spread_self = m.attr("Self");
                    return r;
                }
                if (!master.UseMasterGrid) break;
                MasterSpreadModel p = q.applied_master();
                if (!p.resolves()) p = SpreadModel(m).applied_master();
                if (!p.resolves() || p.attr("Self") == m.attr("Self")) break;
                const std::int32_t q_index = page_index_by_self(m, q.attr("Self"));
                q = parent_master_page(p, m, q_index, by_side);
                m = p;
            }
        }
    }
    r.grid = read_layout_grid_preference(model);
    if (r.grid.present) r.source = "LayoutGridDataInformation";
    return r;
}

}  // namespace idml
