#pragma once
// The last page a last-page-number variable names: the last page of the numbering section of
// the page it is shown on, or of the whole document.

#include <string>

#include "idml/model/doc_model.h"

namespace idml::proxy {

// The folio of the last page in the section of `page` when `scope` is exactly "SectionScope"
// and `page` is a document page; otherwise, and when that finds none, the folio of the
// document's last page; empty for a document without pages.
[[nodiscard]] std::string last_page_name(DocModel& model, const std::string& scope,
                                         const PageItemModel& page);

}  // namespace idml::proxy
