// Page sides of a spread, the masters that apply to pages and spreads, the master page drawn for
// a page side, and the page on which a page item lies.
#include <algorithm>

#include "foundation/number_conversion.h"
#include "idml/model/doc_model.h"
#include "idml/package/reference_text.h"

namespace idml {

std::int32_t SpreadModel::geometric_side(std::int32_t page_index) const {
    const std::vector<PageModel> all = pages();
    if (page_index < 0 || static_cast<std::size_t>(page_index) >= all.size() || all.size() < 2)
        return 0;
    Rect united;
    for (const PageModel& page : all) united = rect_union(united, page.spread_bounds());
    const Rect own = all[static_cast<std::size_t>(page_index)].spread_bounds();
    if (!(own.width > 0) || !(own.height > 0) || !(united.width > 0) || !(united.height > 0))
        return 0;
    const double px = own.x + own.width / 2;
    const double ux = united.x + united.width / 2;
    if (ux - 0.000001 > px) return -1;
    if (px > ux + 0.000001) return 1;
    return 0;
}

std::int32_t SpreadModel::page_side(std::int32_t page_index) const {
    return resolves() ? geometric_side(page_index) : 0;
}

std::int32_t SpreadModel::binding_side(std::int32_t page_index) const {
    if (!resolves() || page_index < 0 ||
        static_cast<std::size_t>(page_index) >= pages().size())
        return 0;
    const std::string location = attr("BindingLocation");
    double value = 0;
    if (location.empty() || !parse_number(location, value)) return geometric_side(page_index);
    // A file may hold any number here ("1e300"): truncate with saturation before comparing.
    return page_index < qv::truncate_to_int64(value) ? -1 : 1;
}

std::int32_t SpreadModel::binding_side_mirrored(std::int32_t page_index, bool mirror) const {
    const std::int32_t side = binding_side(page_index);
    return mirror ? -side : side;
}

namespace {

MasterSpreadModel master_named_by(const PageItemModel& handle) {
    if (!handle.model) return {};
    const std::string self = handle.attr("AppliedMaster");
    if (self.empty() || is_null_ref(self)) return {};
    const PartNodeRef ref = handle.model->find_self(self);
    if (ref.part < 0 || ref.node == 0) return {};
    return MasterSpreadModel(handle.model, ref.part, ref.node);
}

}  // namespace

MasterSpreadModel PageModel::applied_master() const { return master_named_by(*this); }

MasterSpreadModel SpreadModel::applied_master() const {
    for (const PageModel& page : pages()) {
        MasterSpreadModel master = page.applied_master();
        if (master.resolves()) return master;
    }
    MasterSpreadModel own = master_named_by(*this);
    return own.resolves() ? own : MasterSpreadModel{};
}

PageModel MasterSpreadModel::page_for_side(std::int32_t side, std::int32_t page_index,
                                           bool match) const {
    const std::vector<PageModel> all = pages();
    if (all.empty()) return {};
    if (match && side != 0 && all.size() > 1) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (geometric_side(static_cast<std::int32_t>(i)) == side) return all[i];
        }
    }
    const std::size_t last = all.size() - 1;
    const std::size_t at = page_index < 0 ? 0 : std::min(static_cast<std::size_t>(page_index), last);
    return all[at];
}

PageModel MasterSpreadModel::page_for(const SpreadModel& document_spread, std::int32_t page_index,
                                      bool match) const {
    return page_for_side(document_spread.page_side(page_index), page_index, match);
}

PageModel MasterSpreadModel::page_for_binding(const SpreadModel& document_spread,
                                              std::int32_t page_index, bool match) const {
    std::int32_t side = document_spread.binding_side(page_index);
    if (model && model->right_to_left_binding()) side = -side;
    return page_for_side(side, page_index, match);
}

MasterNames master_names_by_part(DocModel& model) {
    MasterNames names;
    for (const MasterSpreadModel& master : model.master_spreads()) {
        if (!master.resolves()) continue;
        names[master.part] = {master.attr("Name"), master.attr("NamePrefix")};
    }
    return names;
}

std::string master_name_of(const MasterNames& names, std::int32_t part) {
    auto found = names.find(part);
    return found == names.end() ? std::string() : found->second.name;
}

std::string master_prefix_of(const MasterNames& names, std::int32_t part) {
    auto found = names.find(part);
    return found == names.end() ? std::string() : found->second.prefix;
}

namespace {

bool spread_holds(const SpreadModel& spread, const PageItemModel& item) {
    if (spread.part != item.part) return false;
    const svgscene::Node* top = spread.node();
    std::vector<const svgscene::Node*> chain;
    return top && element_path_to(*top, item.node_id, chain);
}

}  // namespace

ItemPage item_page(DocModel& model, const PageItemModel& item) {
    ItemPage out;
    item_page_with(out, model, item, master_names_by_part(model));
    return out;
}

void item_page_with(ItemPage& out, DocModel& model, const PageItemModel& item,
                    const MasterNames& masters) {
    out = ItemPage{};
    if (!item.resolves()) return;
    auto master = masters.find(item.part);
    if (master != masters.end()) {
        out.on_master = true;
        out.master_name = master->second.name;
        out.master_prefix = master->second.prefix;
        return;
    }
    const PathGeometry path = item.path_geometry();
    if (path.subpaths.empty()) return;
    const Rect box = transformed_bounds(item.transform_to_spread(), subpaths_bounds(path));
    const double cx = box.x + box.width / 2;
    const double cy = box.y + box.height / 2;
    // Every spread has coordinates of its own (producers need not place spreads apart on one
    // pasteboard), so only the pages of the item's own spread are compared with its centre;
    // the pages of the spreads before it are counted.
    std::int32_t count = 0;
    for (const SpreadModel& spread : model.spreads()) {
        const std::vector<PageModel> pages = spread.pages();
        if (!spread_holds(spread, item)) {
            count += static_cast<std::int32_t>(pages.size());
            continue;
        }
        for (const PageModel& page : pages) {
            const Rect r = page.bounds_in(spread);
            if (r.x <= cx && cx <= r.x + r.width && r.y <= cy && cy <= r.y + r.height) {
                out.page_index = count;
                return;
            }
            ++count;
        }
        return;
    }
}

}  // namespace idml
