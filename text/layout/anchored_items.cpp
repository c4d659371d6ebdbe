#include "text/layout/anchored_items.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "idml/model/doc_model.h"
#include "idml/model/margin_preference.h"
#include "text/layout/cell_pages.h"
#include "text/layout/story_layout.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/wrap_obstacles.h"
#include "svgscene/core/number_text.h"

namespace idml::proxy {

namespace {

double number_or(const svgscene::Node& n, const char* name, double fallback) {
    const svgscene::AttrValue v = n.attr_opt(name);
    double d = 0;
    return v.present && svgscene::read_whole_number(v.value, d) && std::isfinite(d) ? d : fallback;
}

void text_if(const svgscene::Node& n, const char* name, std::string& out) {
    const svgscene::AttrValue v = n.attr_opt(name);
    if (v.present) out = v.value;
}

bool has_area(const Rect& r) { return r.width > 0 && r.height > 0; }

Rect unite(const Rect& a, const Rect& b) {
    if (!has_area(a)) return b;
    const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const double x1 = std::max(a.x + a.width, b.x + b.width);
    const double y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The width of story text [start, end) in its runs' fonts; an anchored run counts its advance.
double range_width(const StoryLayout& layout, const std::map<std::uint64_t, AnchoredItem>& items,
                   const svgscene::AreaMeasureFn& measure, std::uint64_t start, std::uint64_t end) {
    double width = 0;
    for (std::size_t r = 0; r < layout.runs.size() && r + 1 < layout.run_starts.size(); ++r) {
        const std::uint64_t a = std::max<std::uint64_t>(start, layout.run_starts[r]);
        const std::uint64_t b = std::min<std::uint64_t>(end, layout.run_starts[r + 1]);
        if (a >= b) continue;
        const auto item = items.find(r);
        if (item != items.end()) width += item->second.advance;
        else if (measure && b <= layout.text.size())
            width += measure(layout.text.substr(a, b - a), layout.runs[r].attrs.area_font());
    }
    return width;
}

struct PageBoxes {
    bool found = false;
    bool left_page = false;
    Rect page, margin;
};

PageBoxes page_boxes_of(DocModel& document, const PartNodeRef& frame) {
    PageBoxes out;
    SpreadModel spread;
    PageModel page;
    if (!page_at_frame_centre(document, frame, spread, page)) return out;
    const Rect r = page.bounds_in(spread);
    out.found = true;
    out.page = r;
    out.left_page = spread.pages().size() > 1 && r.x + r.width / 2 < 0;
    out.margin = r;
    const MarginPreferenceInfo m = page.margin_preference();
    if (m.present) {
        const Rect inner{r.x + m.left, r.y + m.top, r.width - m.left - m.right,
                         r.height - m.top - m.bottom};
        if (has_area(inner)) out.margin = inner;
    }
    return out;
}

}  // namespace

AnchoredSettings read_anchored_settings(const PageItemModel& item) {
    AnchoredSettings out;
    const svgscene::Node* node = item.node();
    if (!node) return out;
    out.self = item.attr("Self");
    for (const svgscene::Node& child : node->children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "AnchoredObjectSetting")
            continue;
        out.present = true;
        text_if(child, "AnchoredPosition", out.anchored_position);
        std::string flag;
        text_if(child, "SpineRelative", flag);
        out.spine_relative = flag == "true";
        flag.clear();
        text_if(child, "LockPosition", flag);
        out.lock_position = flag == "true";
        flag = out.pin_position ? "true" : "false";
        text_if(child, "PinPosition", flag);
        out.pin_position = flag == "true";
        text_if(child, "AnchorPoint", out.anchor_point);
        text_if(child, "HorizontalAlignment", out.horizontal_alignment);
        text_if(child, "HorizontalReferencePoint", out.horizontal_reference_point);
        text_if(child, "VerticalAlignment", out.vertical_alignment);
        text_if(child, "VerticalReferencePoint", out.vertical_reference_point);
        out.anchor_x_offset = number_or(child, "AnchorXoffset", 0);
        out.anchor_y_offset = number_or(child, "AnchorYoffset", 0);
        out.anchor_space_above = number_or(child, "AnchorSpaceAbove", 0);
        break;
    }
    return out;
}

Rect item_bounds(const PageItemModel& item) {
    if (!item.resolves()) return {};
    const Mat2x3 m = item.item_transform().matrix;
    if (item.element_name() == "Group") {
        Rect united{};
        for (const PageItemModel& child : item.child_items()) {
            const Rect b = item_bounds(child);
            if (has_area(b)) united = unite(united, b);
        }
        return has_area(united) ? transformed_bounds(m, united) : Rect{};
    }
    const Rect path = subpaths_bounds(item.path_geometry());
    if (!has_area(path)) return {};
    return transformed_bounds(m, path);
}

std::map<std::uint64_t, AnchoredItem> collect_anchored_items(DocModel& document,
                                                             const StoryLayout& layout) {
    std::map<std::uint64_t, AnchoredItem> out;
    if (layout.anchored_count == 0) return out;
    double widest = 0;
    for (const LayoutCell& cell : layout.cells) widest = std::max(widest, cell.width);
    if (widest <= 0) widest = 1;
    const auto part = static_cast<std::int32_t>(layout.story_part);
    std::uint64_t ordinal = 0;
    for (std::size_t r = 0; r < layout.runs.size(); ++r) {
        const std::uint64_t node = layout.runs[r].anchored_item;
        if (node == 0) continue;
        const PageItemModel item(&document, part, node);
        if (!item.resolves()) continue;
        AnchoredItem entry;
        entry.item = {part, node};
        entry.self = item.attr("Self");
        entry.element = item.element_name();
        entry.ordinal = ordinal++;
        entry.settings = read_anchored_settings(item);
        entry.bounds = item_bounds(item);
        const double w = entry.bounds.width, h = entry.bounds.height;
        const std::string& position = entry.settings.anchored_position;
        if (position == "AboveLine") {
            entry.advance = widest;
            entry.em_size = (std::max(entry.settings.anchor_space_above, 0.0) + std::max(h, 0.0)) / 0.8;
        } else if (position != "Anchored") {
            entry.advance = std::max(w, 0.0);
            entry.em_size = std::max(h - entry.settings.anchor_y_offset, 0.0) / 0.8;
        }
        out.emplace(r, std::move(entry));
    }
    return out;
}

void place_anchored_items(DocModel& document, const svgscene::AreaMeasureFn& measure,
                          StoryLayout& layout) {
    if (layout.anchored_count == 0) return;
    const std::map<std::uint64_t, AnchoredItem> items = collect_anchored_items(document, layout);
    // Anchors and lines are both in story order: one forward walk finds every anchor's line.
    std::size_t f = 0, j = 0;
    for (const auto& [run, entry] : items) {
        AnchoredPlacement out;
        out.item = entry.item;
        out.self = entry.self;
        out.anchor_id = entry.self;
        out.element = entry.element;
        out.ordinal = entry.ordinal;
        out.anchored_position = entry.settings.anchored_position;
        out.locked = entry.settings.lock_position;
        out.pinned = entry.settings.pin_position;
        out.offset = layout.run_starts[run];
        out.anchor_end = run + 1 < layout.run_starts.size() ? layout.run_starts[run + 1]
                                                            : layout.text.size();
        out.advance = entry.advance;
        out.em_size = entry.em_size;
        out.settings = entry.settings;
        out.bounds_x = entry.bounds.x;
        out.bounds_y = entry.bounds.y;
        out.stored_x = entry.bounds.x;
        out.stored_y = entry.bounds.y;
        out.width = entry.bounds.width;
        out.height = entry.bounds.height;
        const LayoutLine* line = nullptr;
        std::size_t walk_f = f, walk_j = j;
        for (; walk_f < layout.frames.size(); ++walk_f, walk_j = 0) {
            const auto& lines = layout.frames[walk_f].lines;
            for (; walk_j < lines.size(); ++walk_j)
                if (lines[walk_j].start <= out.offset && out.offset < lines[walk_j].end) {
                    line = &lines[walk_j];
                    break;
                }
            if (line) break;
        }
        if (!line) {
            ++layout.anchors_unplaced;
            layout.anchored.push_back(std::move(out));
            continue;
        }
        f = walk_f;
        j = walk_j;
        out.frame = static_cast<std::int32_t>(f);
        out.cell = line->cell;
        out.line = static_cast<std::int32_t>(j);
        out.baseline = line->baseline;
        const double text_width = range_width(layout, items, measure, line->start, line->end);
        const double left = line->start_x(text_width);
        out.anchor_x = left + range_width(layout, items, measure, line->start, out.offset);
        const bool cell_ok = line->cell >= 0 && static_cast<std::size_t>(line->cell) < layout.cells.size();
        const FrameLayout& frame = layout.frames[f];
        const Rect frame_rect = frame.content;
        Rect reference = frame_rect;
        if (cell_ok) {
            const LayoutCell& c = layout.cells[static_cast<std::size_t>(line->cell)];
            reference = {c.x, c.y, c.width, c.height};
        }
        const double w = out.width, h = out.height;
        const AnchoredSettings& s = entry.settings;
        double x = 0, y = 0;
        if (s.anchored_position == "AboveLine") {
            y = line->baseline - h;
            if (s.horizontal_alignment == "CenterAlign") x = reference.x + (reference.width - w) / 2;
            else if (s.horizontal_alignment == "RightAlign") x = reference.x + reference.width - w;
            else if (s.horizontal_alignment == "TextAlign") x = left;
            else x = reference.x;
        } else if (s.anchored_position != "Anchored") {
            x = out.anchor_x;
            y = line->baseline + s.anchor_y_offset - h;
        } else {
            const PartNodeRef frame_ref =
                cell_ok ? layout.cells[static_cast<std::size_t>(line->cell)].frame_ref : PartNodeRef{};
            const PageBoxes boxes = page_boxes_of(document, frame_ref);
            Mat2x3 to_cell;
            const bool invertible =
                cell_ok && mat_invert(layout.cells[static_cast<std::size_t>(line->cell)].to_spread, to_cell);
            auto local = [&](const Rect& r) { return invertible ? transformed_bounds(to_cell, r) : r; };
            double X = reference.x, Xw = reference.width;
            const std::string& hr = s.horizontal_reference_point;
            if (hr == "TextFrame") X = frame_rect.x, Xw = frame_rect.width;
            else if (hr == "PageMargins" && boxes.found) X = local(boxes.margin).x, Xw = local(boxes.margin).width;
            else if (hr == "PageEdge" && boxes.found) X = local(boxes.page).x, Xw = local(boxes.page).width;
            else if (hr == "AnchorLocation") X = out.anchor_x, Xw = 0;
            double Y = line->baseline, Yh = 0;
            const std::string& vr = s.vertical_reference_point;
            if (vr == "TextFrame") Y = frame_rect.y, Yh = frame_rect.height;
            else if (vr == "PageMargins" && boxes.found) Y = local(boxes.margin).y, Yh = local(boxes.margin).height;
            else if (vr == "PageEdge" && boxes.found) Y = local(boxes.page).y, Yh = local(boxes.page).height;
            else if (vr == "ColumnEdge") Y = reference.y, Yh = reference.height;
            else if (vr == "LineAscent") Y -= 0.8 * line->size;
            else if (vr == "TopOfLeading") Y -= line->height;
            else if (vr == "LineXheight") Y -= 0.5 * line->size;
            else if (vr == "Capheight") Y -= 0.7 * line->size;
            const std::string& point = s.anchor_point;
            const double ay = point.rfind("Top", 0) == 0 ? 0 : point.rfind("Bottom", 0) == 0 ? 1 : 0.5;
            const double ax = point.find("Left") != std::string::npos    ? 0
                              : point.find("Right") != std::string::npos ? 1
                                                                         : 0.5;
            std::string align = s.horizontal_alignment;
            double d = s.anchor_x_offset;
            if (s.spine_relative && boxes.found && boxes.left_page) {
                if (align == "LeftAlign") align = "RightAlign";
                else if (align == "RightAlign") align = "LeftAlign";
                d = -d;
                out.mirrored = true;
            }
            if (align == "CenterAlign") X += Xw / 2;
            else if (align == "RightAlign") X += Xw;
            else if (align == "TextAlign") X = left;
            if (s.vertical_alignment == "CenterAlign") Y += Yh / 2;
            else if (s.vertical_alignment == "BottomAlign") Y += Yh;
            y = Y - ay * h + s.anchor_y_offset;
            if (s.pin_position && has_area(frame_rect)) {
                const double top = frame_rect.y, last = top + frame_rect.height - h;
                const double pinned = top <= last ? std::min(last, std::max(y, top)) : top;
                if (std::abs(pinned - y) > 1e-9) {
                    out.clamped = true;
                    ++layout.anchors_clamped;
                }
                y = pinned;
            }
            x = X - ax * w + d;
        }
        out.box_x = out.placed_x = x;
        out.box_y = out.placed_y = y;
        out.placed = true;
        if (cell_ok) {
            const Rect spread = transformed_bounds(
                layout.cells[static_cast<std::size_t>(line->cell)].to_spread, {x, y, w, h});
            out.spread_x = spread.x;
            out.spread_y = spread.y;
            out.spread_width = spread.width;
            out.spread_height = spread.height;
        }
        layout.anchored.push_back(std::move(out));
    }
}

}  // namespace idml::proxy
