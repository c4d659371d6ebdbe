// The page functions behind the page-number characters: the folio of the page a frame is on and
// the threaded frame a jump-line frame refers to (members of ProxyProjector).
#include "projection/long_documents/long_document_tables.h"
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

std::string ProxyProjector::page_name_for_frame(DocModel& model, const PageItemModel& frame) {
    if (!master_context_page.empty()) return model.page_name(model.item_by_self(master_context_page));
    if (!current_spread_.resolves()) return {};
    const Rect own = frame.path_bounds();
    if (!positive_box(own)) return {};
    const Rect box = box_in_spread(frame, own);
    for (const PageModel& page : SpreadModel(current_spread_).pages())
        if (centre_inside(box, page_box_in_spread(page))) return model.page_name(page);
    return {};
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
