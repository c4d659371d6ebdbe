// The page functions behind the page-number characters: the folio of the page a frame is on and
// the threaded frame a jump-line frame refers to (members of ProxyProjector).
#include "idml/model/item_geometry.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

bool positive(const Rect& r) { return r.width > 0 && r.height > 0; }

// The item's own box mapped into the coordinates its spread is placed in.
Rect box_in_spread(const PageItemModel& item, const Rect& own) {
    return transformed_bounds(item.transform_to_spread(), own);
}

Rect page_rect(const PageModel& page) {
    const BoundsAttr b = page.geometric_bounds();
    return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

bool contains(const Rect& r, double x, double y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

// Touching edges count as overlapping.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

bool threaded(const TextFrameModel& frame) {
    return frame.next_frame().has_value() || frame.previous_frame().has_value();
}

ThreadedFrameMap read_threaded_frames(DocModel& model) {
    ThreadedFrameMap map;
    for (const TextFrameModel& frame : model.text_frames())
        if (threaded(frame)) map.by_part[frame.part].push_back(frame);
    return map;
}

}  // namespace

std::string ProxyProjector::page_name_for_frame(DocModel& model, const PageItemModel& frame) {
    if (!master_context_page.empty()) return model.page_name(model.item_by_self(master_context_page));
    if (!current_spread_.resolves()) return {};
    const Rect own = frame.path_bounds();
    if (!positive(own)) return {};
    const Rect box = box_in_spread(frame, own);
    const double cx = box.x + box.width / 2;
    const double cy = box.y + box.height / 2;
    for (const PageModel& page : SpreadModel(current_spread_).pages()) {
        const Rect bounds = box_in_spread(page, page_rect(page));
        if (contains(bounds, cx, cy)) return model.page_name(page);
    }
    return {};
}

TextFrameModel ProxyProjector::threaded_frame_for(DocModel& model, const TextFrameModel& frame) {
    if (threaded(frame)) return frame;
    const Rect own = frame.path_bounds();
    if (!positive(own)) return frame;
    const Rect box = box_in_spread(frame, own);
    const ThreadedFrameMap& map =
        long_document_tables().threaded_frames.get(model, read_threaded_frames);
    const auto found = map.by_part.find(frame.part);
    if (found == map.by_part.end()) return frame;
    for (const TextFrameModel& candidate : found->second) {
        if (candidate == frame) continue;
        if (overlaps(box_in_spread(candidate, candidate.path_bounds()), box)) return candidate;
    }
    return frame;
}

}  // namespace idml::proxy
