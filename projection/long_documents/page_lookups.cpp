#include "projection/long_documents/page_lookups.h"

#include "projection/long_documents/spread_boxes.h"

namespace idml::proxy {

PageRectTable read_page_rects(DocModel& model) {
    PageRectTable table;
    for (const SpreadModel& spread : model.spreads())
        for (const PageModel& page : spread.pages()) {
            const Rect r = page_box_in_spread(page);
            table.push_back({page, r.x, r.y, r.width, r.height});
        }
    return table;
}

namespace {

bool holds(const PageRect& p, double x, double y) {
    return box_contains({p.x, p.y, p.w, p.h}, x, y);
}

}  // namespace

std::int32_t page_under_box(const PageRectTable& table, const Rect& box, std::int32_t part) {
    if (!positive_box(box)) return -1;
    const double cx = box.x + box.width / 2;
    const double cy = box.y + box.height / 2;
    bool own_spread = false;
    for (const PageRect& p : table) own_spread = own_spread || p.page.part == part;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (own_spread && table[i].page.part != part) continue;
        if (holds(table[i], cx, cy)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool item_box_in_spread(const PageItemModel& item, Rect& box) {
    const Rect own = item.path_bounds();
    if (!positive_box(own)) return false;
    box = box_in_spread(item, own);
    return true;
}

std::int32_t index_of_page_item(const std::vector<PageModel>& pages, const PageItemModel& item) {
    if (!item.resolves()) return -1;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == item) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t page_index_of_self(DocModel& model, const PageRectTable& table,
                                const std::string& self, const std::vector<PageModel>& pages) {
    const PartNodeRef ref = model.find_self_checked(self);
    if (self.empty() || !model.resolve(ref)) return -1;
    const PageItemModel item(&model, ref.part, ref.node);
    Rect box;
    if (!item_box_in_spread(item, box)) return -1;
    const std::int32_t row = page_under_box(table, box, item.part);
    if (row < 0) return -1;
    return index_of_page_item(pages, table[static_cast<std::size_t>(row)].page);
}

std::int32_t page_index_of_offset(DocModel& model, const PageRectTable& table,
                                  const StoryLayout& layout, std::uint64_t offset,
                                  const std::vector<PageModel>& pages) {
    for (const FrameLayout& f : layout.frames)
        if (f.text_start <= offset && offset < f.text_start + f.length())
            return page_index_of_self(model, table, f.frame_self, pages);
    for (auto f = layout.frames.rbegin(); f != layout.frames.rend(); ++f)
        if (f->length() > 0 && f->text_start + f->length() == offset)
            return page_index_of_self(model, table, f->frame_self, pages);
    return -1;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> line_ranges(const StoryLayout& layout) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    const std::string& text = layout.text;
    std::uint64_t start = 0;
    for (std::uint64_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ranges.emplace_back(start, i);
            start = i + 1;
        }
    ranges.emplace_back(start, text.size());
    return ranges;
}

}  // namespace idml::proxy
