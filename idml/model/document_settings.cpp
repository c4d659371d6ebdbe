// Document settings looked up through the model: the numbering sections of designmap.xml and
// the section that governs a page, and the page area and pasteboard of a spread.

#include <algorithm>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/reference_text.h"

namespace idml {

std::vector<PageItemModel> DocModel::sections() {
    std::vector<PageItemModel> out;
    const std::int32_t designmap = package_->table.designmap;
    if (!usable_part(designmap)) return out;
    sync();
    const svgscene::Node* document = part_root_element(designmap);
    if (!document) return out;
    for (const svgscene::Node& child : document->children) {
        if (child.is_element() && svgscene::local_name(child.name) == "Section")
            out.emplace_back(this, designmap, child.nid);
    }
    return out;
}

PageItemModel DocModel::section_of_page(const PageItemModel& page) {
    const std::int32_t index = page_index(page);
    if (index < 0) return {};
    build_page_table();
    PageItemModel best;
    std::int32_t best_start = -1;
    for (const PageItemModel& section : sections()) {
        const std::string start = section.attr("PageStart");
        if (start.empty() || is_null_ref(start)) continue;
        const PartNodeRef ref = find_self(start);
        if (ref.part < 0) continue;
        const std::int32_t start_index = page_index(PageItemModel(this, ref.part, ref.node));
        // ">=": of several sections on one page, the last in document order wins.
        if (start_index < 0 || start_index > index || start_index < best_start) continue;
        best = section;
        best_start = start_index;
    }
    return best;
}

Rect DocModel::spread_page_area(const PageItemModel& spread) {
    Rect area;
    for (const PageModel& page : SpreadModel(spread).pages())
        area = rect_union(area, page.bounds_in(spread));
    return area;
}

Rect DocModel::spread_pasteboard(const PageItemModel& spread) {
    const Rect area = spread_page_area(spread);
    if (area.width <= 0 || area.height <= 0) return area;
    const PasteboardPref pref = pasteboard_preference();
    const double dy = pref.margin_y >= 0 ? pref.margin_y : pref.minimum_space;
    double dx = pref.margin_x;
    if (dx < 0) {
        double widest = 0;
        for (const PageModel& page : SpreadModel(spread).pages()) {
            const BoundsAttr b = page.geometric_bounds();
            widest = std::max(widest, b.right - b.left);
        }
        dx = widest > 0 ? widest : dy;
    }
    return rect_inflate(area, dx, dy);
}

}  // namespace idml
