// Master wrap placement: a master item goes into its master spread, into the master page that
// corresponds to the document page, through the page's MasterPageTransform, onto the page and
// out to the document spread's pasteboard.
#include "idml/model/wrap_master_placement.h"

#include <algorithm>

namespace idml {

std::vector<PageSideEntry> spread_page_sides(const SpreadModel& spread) {
    std::vector<PageSideEntry> out;
    Rect all;
    for (const PageModel& page : spread.pages()) {
        out.push_back({page.bounds_in(spread), 0});
        all = rect_union(all, out.back().rect);
    }
    if (out.size() < 2 || !(all.width > 0) || !(all.height > 0)) return out;
    const double centre = all.x + all.width / 2;
    for (PageSideEntry& entry : out) {
        const Rect& r = entry.rect;
        if (!(r.width > 0) || !(r.height > 0)) continue;
        const double t = std::max(1.0, r.width * 0.05);
        const double mid = r.x + r.width / 2;
        entry.side = centre - t > mid ? 1 : (mid > centre + t ? -1 : 0);
    }
    return out;
}

MasterWrapPlacement master_wrap_placement(const SpreadModel& spread, const PageModel& page,
                                          std::int32_t page_index, bool facing_pages) {
    MasterWrapPlacement out;
    if (!spread.resolves() || !page.resolves()) return out;
    const MasterSpreadModel master = page.applied_master();
    if (!master.resolves()) return out;
    const PageModel master_page = master.page_for_binding(spread, page_index, facing_pages);
    const Mat2x3 q = master_page.resolves() ? master_page.item_transform().matrix : Mat2x3{};
    const Mat2x3 t = page.master_page_transform().matrix;
    const Mat2x3 r = master.item_transform().matrix;
    Mat2x3 q_inv, t_inv, r_inv;
    if (!mat_invert(q, q_inv) || !mat_invert(t, t_inv) || !mat_invert(r, r_inv)) return out;
    const Mat2x3 p = page.item_transform().matrix;
    const Mat2x3 s = spread.item_transform().matrix;
    out.matrix = mat_concat(mat_concat(mat_concat(mat_concat(r_inv, q_inv), t), p), s);
    out.page_rect = page.bounds_in(spread);
    const std::vector<PageSideEntry> sides = spread_page_sides(spread);
    const std::vector<PageModel> pages = spread.pages();
    for (std::size_t i = 0; i < pages.size() && i < sides.size(); ++i)
        if (pages[i] == page) out.side = sides[i].side;
    out.valid = true;
    return out;
}

}  // namespace idml
