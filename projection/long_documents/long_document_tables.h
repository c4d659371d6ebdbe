#pragma once
// The long-document tables one projector keeps for its document (bookmarks, the hyperlink
// model, the text variables, the page rectangles, the index), each read again after the
// package changed; owned by the projector, used on its thread.

#include <cstdint>
#include <map>
#include <vector>

#include "document_ops/index_toc/index_model.h"
#include "document_ops/text_resources/text_variables.h"
#include "projection/long_documents/bookmarks.h"
#include "projection/long_documents/hyperlinks.h"
#include "projection/long_documents/kept_table.h"
#include "projection/long_documents/page_lookups.h"

namespace idml::proxy {

// The document's text variable definitions and its creation and modification times.
struct TextVariableTable {
    std::vector<TextVariableDefinition> definitions;
    DocumentTimes times;

    // The first definition with exactly that Self; null for none or an empty Self.
    [[nodiscard]] const TextVariableDefinition* find(const std::string& self) const;
};

// Per spread part, the text frames that are threaded (have a next or previous frame), in the
// document's frame order.
struct ThreadedFrameMap {
    std::map<std::int32_t, std::vector<TextFrameModel>> by_part;
};

struct LongDocumentTables {
    KeptTable<BookmarkList> bookmarks;
    KeptTable<HyperlinkModel> hyperlinks;
    KeptTable<TextVariableTable> text_variables;
    KeptTable<ThreadedFrameMap> threaded_frames;
    KeptTable<PageRectTable> page_rects;
    KeptTable<IndexModel> index;
};

}  // namespace idml::proxy
