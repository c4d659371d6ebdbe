#include "projection/text/table_placement.h"

#include "idml/model/doc_model.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

// Depth first, a table before the tables nested in its cells.
bool find_table(const std::vector<TableLayout>& tables, const std::string& self,
                const std::string& host_cell, TablePlacement& out) {
    for (const TableLayout& table : tables) {
        if (table.table_self == self) {
            out.found = true;
            out.portions = static_cast<std::int32_t>(table.chunks.size());
            out.drawn = out.portions > 0;
            out.overset = table.overset;
            out.exhausted = table.overset_before;
            out.diagnosis = table.reason;
            out.nested = !host_cell.empty();
            out.host_cell = host_cell;
            return true;
        }
        for (const TableCellLayout& cell : table.cells)
            if (!cell.nested_tables.empty() && find_table(cell.nested_tables, self, cell.self, out))
                return true;
    }
    return false;
}

}  // namespace

TablePlacement table_placement_in(const CommittedLayouts& layouts, const std::string& table_self) {
    TablePlacement result;
    if (table_self.empty()) return result;
    for (const StoryLayout* layout : layouts) {
        if (!layout || !layout->composed) continue;
        if (!find_table(layout->tables, table_self, {}, result)) continue;
        result.story = layout->story_self;
        for (const FrameLayout& frame : layout->frames)
            if (frame.is_last) result.frame = frame.frame_self;
        return result;
    }
    return {};
}

std::int32_t cell_page_index_in(DocModel& model, const CommittedLayouts& layouts,
                                const std::string& cell_self) {
    if (cell_self.empty()) return -1;
    const StoryLayout* story = nullptr;
    const TableCellLayout* chosen = nullptr;
    for (const StoryLayout* layout : layouts) {
        if (!layout || !layout->composed) continue;
        for (const TableLayout& table : layout->tables) {
            for (const TableCellLayout& cell : table.cells) {
                if (cell.self != cell_self) continue;
                // A repeated header or footer copy gives way to the cell it copies.
                if (!chosen || (chosen->repeated && !cell.repeated)) chosen = &cell;
            }
            if (chosen) break;
        }
        if (chosen) {
            story = layout;
            break;
        }
    }
    if (!chosen || chosen->area_frame < 0 ||
        static_cast<std::size_t>(chosen->area_frame) >= story->frames.size())
        return -1;
    const PageItemModel frame = model.item_by_self(story->frames[chosen->area_frame].frame_self);
    if (!frame.resolves()) return -1;
    const Mat2x3 m = frame.transform_to_spread();
    const double cx = chosen->x + chosen->width / 2, cy = chosen->y + chosen->height / 2;
    const double px = m.a * cx + m.c * cy + m.tx, py = m.b * cx + m.d * cy + m.ty;
    std::int32_t count = 0;
    for (const SpreadModel& spread : model.spreads()) {
        for (const PageModel& page : spread.pages()) {
            const Rect r = page.bounds_in(spread);
            if (px >= r.x && px <= r.x + r.width && py >= r.y && py <= r.y + r.height) return count;
            ++count;
        }
    }
    return -1;
}

namespace {

CommittedLayouts committed(const std::map<std::string, StoryLayout>& layouts) {
    CommittedLayouts out;
    out.reserve(layouts.size());
    for (const auto& [self, layout] : layouts) out.push_back(&layout);
    return out;
}

}  // namespace

TablePlacement ProxyProjector::table_placement(const std::string& table_self) const {
    return table_placement_in(committed(committed_layouts), table_self);
}

std::int32_t ProxyProjector::cell_page_index(DocModel& model, const std::string& cell_self) {
    return cell_page_index_in(model, committed(committed_layouts), cell_self);
}

}  // namespace idml::proxy
