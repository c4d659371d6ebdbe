// Where bookmarks and hyperlinks land in the laid-out document: their rows, and the page of a
// hyperlink destination (members of ProxyProjector).
#include <algorithm>

#include "projection/long_documents/anchor_locations.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/long_documents/spread_boxes.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

const StoryMarker* anchor_of(const StoryLayout& layout, std::uint64_t key) {
    for (const StoryMarker& m : layout.markers)
        if (m.node == key) return &m;
    return nullptr;
}

PageItemModel resolve_self(DocModel& model, const std::string& self) {
    const PartNodeRef ref = model.find_self_checked(self);
    return model.resolve(ref) ? PageItemModel(&model, ref.part, ref.node) : PageItemModel{};
}

void set_box(const Rect& r, double& x, double& y, double& w, double& h) {
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
}

Rect page_rect(const PageRectTable& table, std::int32_t page) {
    if (page < 0 || static_cast<std::size_t>(page) >= table.size()) return {};
    const PageRect& p = table[static_cast<std::size_t>(page)];
    return {p.x, p.y, p.w, p.h};
}

// The box of the story's character at `offset`; empty when it has none.
Rect anchor_character_box(DocModel& model, const StoryLayout& layout, std::uint64_t offset,
                          const svgscene::AreaMeasureFn& measure) {
    std::int32_t first = -1;
    return text_range_box(model, layout, offset,
                          std::min<std::uint64_t>(layout.text_length(), offset + 1), measure, first);
}

bool is_text_destination(const HyperlinkDestination& d) { return d.kind == 4 || d.kind == 5; }

}  // namespace

PageModel ProxyProjector::destination_page(DocModel& model, const HyperlinkDestination& destination) {
    if (destination.kind == 2) {
        const PageItemModel page = resolve_self(model, destination.DestinationPage);
        return page.resolves() ? PageModel(page) : PageModel{};
    }
    if (!is_text_destination(destination)) return {};
    const StoryLayout* layout = story_layout(destination.story);
    if (!layout || !layout->composed) return {};
    const StoryMarker* anchor = anchor_of(*layout, destination.anchor_key);
    if (!anchor) return {};
    // The end of a frame's text does not hold the anchor here: a later frame starts there.
    for (const FrameLayout& f : layout->frames) {
        if (!(f.text_start <= anchor->start && anchor->start < f.text_start + f.length())) continue;
        const PageItemModel frame = resolve_self(model, f.frame_self);
        Rect box;
        if (!frame.resolves() || !item_box_in_spread(frame, box)) return {};
        const PageRectTable& table = ensure_page_rects(model);
        const std::int32_t row = page_under_box(table, box, frame.part);
        return row < 0 ? PageModel{} : table[static_cast<std::size_t>(row)].page;
    }
    return {};
}

std::string ProxyProjector::destination_page_name(DocModel& model,
                                                  const HyperlinkDestination& destination) {
    const PageModel page = destination_page(model, destination);
    return page.resolves() ? model.page_name(page) : std::string{};
}

std::vector<BookmarkLocation> ProxyProjector::bookmark_locations(DocModel& model) {
    std::vector<BookmarkLocation> rows;
    const BookmarkList& list = bookmarks(model);
    if (list.bookmarks.empty()) return rows;
    const HyperlinkModel& links = hyperlinks(model);
    const PageRectTable& table = ensure_page_rects(model);
    const std::vector<PageModel> pages = model.pages();
    const svgscene::AreaMeasureFn measure = area_measure();
    auto fail = [](BookmarkLocation& row) {
        row.status = "missing";
        row.page = -1;
        row.folio.clear();
    };
    for (const Bookmark& b : list.bookmarks) {
        BookmarkLocation row;
        row.id = b.Self;
        row.name = b.Name;
        row.parent = b.parent;
        row.level = static_cast<std::int64_t>(b.level);
        row.index = static_cast<std::int64_t>(b.index);
        row.children = static_cast<std::int64_t>(b.children.size());
        row.destination = b.Destination;
        if (b.Destination.empty()) {
            row.status = "none";
        } else if (const HyperlinkDestination* d = links.destination(b.Destination)) {
            row.destKind = d->element_name;
            if (d->kind == 1 || d->kind == 3) {
                row.status = "external";
            } else {
                const PageModel page = destination_page(model, *d);
                row.page = page.resolves() ? index_of_page_item(pages, page) : -1;
                if (page.resolves()) row.folio = model.page_name(page);
                if (is_text_destination(*d)) {
                    locate_text_bookmark(model, *d, table, measure, row);
                } else if (row.page >= 0) {
                    set_box(page_rect(table, row.page), row.x, row.y, row.w, row.h);
                    row.status = "ok";
                } else {
                    fail(row);
                }
            }
        } else if (const PageItemModel item = resolve_self(model, b.Destination); item.resolves()) {
            row.destKind = "Page";
            row.page = index_of_page_item(pages, item);
            row.folio = model.page_name(item);
            if (row.page >= 0) {
                set_box(page_rect(table, row.page), row.x, row.y, row.w, row.h);
                row.status = "ok";
            } else {
                row.status = "missing";
            }
        } else {
            row.status = "missing";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A bookmark to a text anchor: its frame, its status and, on a page, the anchor's box.
void ProxyProjector::locate_text_bookmark(DocModel& model, const HyperlinkDestination& d,
                                          const PageRectTable& table,
                                          const svgscene::AreaMeasureFn& measure,
                                          BookmarkLocation& row) {
    const StoryLayout* layout = story_layout(d.story);
    const StoryMarker* anchor =
        layout && layout->composed && !layout->markers.empty() ? anchor_of(*layout, d.anchor_key) : nullptr;
    if (!anchor) {
        row.status = "missing";
        row.page = -1;
        row.folio.clear();
        return;
    }
    const std::uint64_t s = anchor->start;
    std::uint64_t last_end = 0;
    const FrameLayout* by_lines = nullptr;
    for (const FrameLayout& f : layout->frames)
        for (const LayoutLine& line : f.lines) {
            last_end = std::max(last_end, line.end);
            if (!by_lines && line.start <= s && s < line.end) by_lines = &f;
        }
    if (s > last_end && layout->overset) {
        if (!layout->frames.empty()) row.frame = layout->frames.back().frame_self;
        row.status = "overset";
        row.page = -1;
        row.folio.clear();
        return;
    }
    const FrameLayout* frame = by_lines;
    // Here the end of a frame's text counts: an anchor after its last character is in it.
    for (std::size_t i = 0; !frame && i < layout->frames.size(); ++i) {
        const FrameLayout& f = layout->frames[i];
        if (f.text_start <= s && s <= f.text_start + f.length()) frame = &f;
    }
    if (!frame) {
        row.status = "missing";
        row.page = -1;
        row.folio.clear();
        return;
    }
    row.frame = frame->frame_self;
    if (row.page < 0) {
        row.status = "missing";
        return;
    }
    Rect box = page_rect(table, row.page);
    if (const Rect text = anchor_character_box(model, *layout, s, measure); positive_box(text))
        box = text;
    set_box(box, row.x, row.y, row.w, row.h);
    row.status = "ok";
}

std::vector<HyperlinkLocation> ProxyProjector::hyperlink_locations(DocModel& model) {
    std::vector<HyperlinkLocation> rows;
    const HyperlinkModel& links = hyperlinks(model);
    if (links.hyperlinks.empty()) return rows;
    const PageRectTable& table = ensure_page_rects(model);
    const std::vector<PageModel> pages = model.pages();
    const svgscene::AreaMeasureFn measure = area_measure();
    for (const Hyperlink& link : links.hyperlinks) {
        HyperlinkLocation row;
        row.id = link.Self;
        row.name = link.Name;
        row.visible = link.Visible;
        row.hidden = link.Hidden;
        if (const HyperlinkSource* source = links.source(link.Source)) {
            row.source = source->Self;
            row.sourceKind = source->element_name;
            row.story = source->story;
            Rect box;
            std::int32_t part = -1;
            if (source->kind == 1 || source->kind == 3) {
                if (const StoryLayout* layout = story_layout(source->story)) {
                    if (const StoryMarker* anchor = anchor_of(*layout, source->anchor_key)) {
                        row.begin = anchor->start;
                        row.end = anchor->end;
                        std::int32_t first = -1;
                        box = text_range_box(model, *layout, row.begin, row.end, measure, first);
                        if (first >= 0)
                            part = resolve_self(model, layout->frames[static_cast<std::size_t>(first)].frame_self).part;
                    }
                }
            } else if (source->kind == 2) {
                const PageItemModel item = resolve_self(model, source->SourcePageItem);
                if (item.resolves() && item_box_in_spread(item, box)) part = item.part;
            }
            set_box(box, row.x, row.y, row.w, row.h);
            row.page = page_under_box(table, box, part);
            if (row.page >= 0) row.folio = model.page_name(table[static_cast<std::size_t>(row.page)].page);
        }
        if (const HyperlinkDestination* d = links.destination(link.Destination)) {
            row.destination = d->Self;
            row.destKind = d->element_name;
            if (d->kind == 1) {
                row.url = d->DestinationURL;
                row.dest = d->DestinationURL;
            } else if (d->kind == 3) {
                row.dest = d->DocumentPath;
                if (d->DestinationPageIndex > 0)
                    row.dest += " (page " + std::to_string(d->DestinationPageIndex) + ")";
            } else {
                const PageModel page = destination_page(model, *d);
                row.destPage = page.resolves() ? index_of_page_item(pages, page) : -1;
                if (page.resolves()) row.destFolio = model.page_name(page);
                if (row.destPage >= 0) {
                    Rect box = page_rect(table, row.destPage);
                    const StoryLayout* layout = is_text_destination(*d) ? story_layout(d->story) : nullptr;
                    if (const StoryMarker* anchor = layout ? anchor_of(*layout, d->anchor_key) : nullptr)
                        if (const Rect text = anchor_character_box(model, *layout, anchor->start, measure);
                            positive_box(text))
                            box = text;
                    set_box(box, row.dest_x, row.dest_y, row.dest_w, row.dest_h);
                }
                row.dest = !row.destFolio.empty() ? "Page " + row.destFolio
                           : !d->Name.empty()     ? d->Name
                                                  : "(unresolved destination)";
            }
        } else if (link.file_reference) {
            row.dest = "(file reference)";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace idml::proxy
