// The projector's kept readings of the navigation records (members of ProxyProjector).
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

LongDocumentTables& ProxyProjector::long_document_tables() {
    if (!long_document_tables_) long_document_tables_ = std::make_shared<LongDocumentTables>();
    return *long_document_tables_;
}

const BookmarkList& ProxyProjector::bookmarks(DocModel& model) {
    return long_document_tables().bookmarks.get(model, [](DocModel& m) { return read_bookmarks(m); });
}

const HyperlinkModel& ProxyProjector::hyperlinks(DocModel& model) {
    return long_document_tables().hyperlinks.get(
        model, [](DocModel& m) { return read_hyperlinks(m, true); });
}

}  // namespace idml::proxy
