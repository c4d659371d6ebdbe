// The page functions behind the page-number characters: the page a frame is on, the threaded
// frame a jump-line frame refers to, the pages met along a thread and the page under an item
// (members of ProxyProjector).
#include "projection/long_documents/long_document_tables.h"
#include "projection/long_documents/page_lookups.h"
#include "projection/long_documents/spread_boxes.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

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

PageModel ProxyProjector::page_of_frame(DocModel& model, const PageItemModel& frame) {
    if (!master_context_page.empty()) {
        const PageItemModel page = model.item_by_self(master_context_page);
        return page.resolves() ? PageModel(page) : PageModel{};
    }
    if (!current_spread_.resolves()) return {};
    Rect box;
    if (!item_box_in_spread(frame, box)) return {};
    for (const PageModel& page : SpreadModel(current_spread_).pages())
        if (centre_inside(box, page_box_in_spread(page))) return page;
    return {};
}

std::string ProxyProjector::page_name_for_frame(DocModel& model, const PageItemModel& frame) {
    const PageModel page = page_of_frame(model, frame);
    return page.resolves() ? model.page_name(page) : std::string{};
}

std::string ProxyProjector::page_name_at(DocModel& model, const PageItemModel& item) {
    Rect box;
    if (!item_box_in_spread(item, box)) return {};
    const PageRectTable& table = ensure_page_rects(model);
    const std::int32_t row = page_under_box(table, box, item.part);
    return row < 0 ? std::string{} : model.page_name(table[static_cast<std::size_t>(row)].page);
}

// The first page name along the thread, forwards or backwards, that differs from the frame's
// own; empty at the thread's end. The walk is bounded, so a thread that loops ends too.
std::string ProxyProjector::thread_page_name(DocModel& model, const PageItemModel& frame,
                                             bool forwards) {
    const std::string current = page_name_for_frame(model, frame);
    std::optional<TextFrameModel> at = threaded_frame_for(model, TextFrameModel(frame));
    for (std::int32_t visited = 0; visited < 99999; ++visited) {
        at = forwards ? at->next_frame() : at->previous_frame();
        if (!at) return {};
        const std::string name = page_name_at(model, *at);
        if (!name.empty() && name != current) return name;
    }
    return {};
}

std::string ProxyProjector::next_page_name(DocModel& model, const PageItemModel& frame) {
    return thread_page_name(model, frame, true);
}

std::string ProxyProjector::previous_page_name(DocModel& model, const PageItemModel& frame) {
    return thread_page_name(model, frame, false);
}

const PageRectTable& ProxyProjector::ensure_page_rects(DocModel& model) {
    return long_document_tables().page_rects.get(model, read_page_rects);
}

TextFrameModel ProxyProjector::threaded_frame_for(DocModel& model, const TextFrameModel& frame) {
    if (threaded(frame)) return frame;
    const Rect own = frame.path_bounds();
    if (!positive_box(own)) return frame;
    const Rect box = box_in_spread(frame, own);
    const ThreadedFrameMap& map =
        long_document_tables().threaded_frames.get(model, read_threaded_frames);
    const auto found = map.by_part.find(frame.part);
    if (found == map.by_part.end()) return frame;
    for (const TextFrameModel& candidate : found->second) {
        if (candidate == frame) continue;
        if (boxes_overlap(box_in_spread(candidate, candidate.path_bounds()), box)) return candidate;
    }
    return frame;
}

}  // namespace idml::proxy
