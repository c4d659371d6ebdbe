#pragma once
// The long-document tables one projector keeps for its document (bookmarks, the hyperlink
// model), each read again after the package changed; owned by the projector, used on its thread.

#include "projection/long_documents/bookmarks.h"
#include "projection/long_documents/hyperlinks.h"
#include "projection/long_documents/kept_table.h"

namespace idml::proxy {

struct LongDocumentTables {
    KeptTable<BookmarkList> bookmarks;
    KeptTable<HyperlinkModel> hyperlinks;
};

}  // namespace idml::proxy
