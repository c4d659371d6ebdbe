#pragma once
// The value a text-variable instance shows where it stands: its definition from the document's
// table, filled with what is known of its place (file, page, running header, cross-reference
// page) and formatted, or the value stored with the instance where its own is not known.

#include <string>

#include "projection/long_documents/long_document_tables.h"
#include "projection/long_documents/running_headers.h"

namespace idml::proxy {

// Where an instance is shown.
struct TextVariablePlace {
    PageModel page;            // the page its frame is on; an empty handle when none
    PageItemModel spread;      // the spread being projected; an empty handle outside one
    std::string file_name;     // the document's, with its extension
    std::string folder;
    std::string xref_page_name;  // the page of the cross-reference the instance stands in
};

[[nodiscard]] std::string text_variable_value(DocModel& model, const TextVariableTable& table,
                                              const std::string& associated_variable,
                                              const std::string& result_text,
                                              const TextVariablePlace& place,
                                              const StoryLayoutLookup& layouts);

}  // namespace idml::proxy
