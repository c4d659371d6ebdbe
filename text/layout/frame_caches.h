#pragma once
// A frame's text frame options and path bounds as the story layout reads them again and again:
// kept in the thread's style memo across layout passes while the document stays unedited.

#include <optional>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/text_frame_options.h"

namespace idml::proxy {

// The stamp the caches are kept under: the package revision, which every committed edit, undo
// and redo moves; none while a transaction is open, since its edits move nothing yet.
[[nodiscard]] std::optional<std::uint64_t> frame_cache_stamp(const DocModel& model);

// Through the installed style memo when it is bound to this document; read directly otherwise
// (and while a transaction is open). A frame that cannot be found gives the default options.
[[nodiscard]] TextFrameOptions cached_frame_options(DocModel& model, const PartNodeRef& frame);
[[nodiscard]] Rect cached_path_bounds(DocModel& model, const PartNodeRef& frame);

}  // namespace idml::proxy
