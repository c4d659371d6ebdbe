#pragma once
// A document's own Language rows (children of the designmap's Document root): listing them,
// testing and declaring a reference inside a command's transaction, and the locale code a
// document gives a language. Read by the model host, language commands and spelling.

#include <string>
#include <vector>

#include "idml/resources/languages.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// DocModel::designmap_root and DocModel::ensure_language are defined here too (declared with
// the model): the root as the current transaction sees it, and declaring a language by
// inserting the built-in row into designmap.xml through the caller's transaction (canonical
// place and indentation); nothing is committed there.

// The declared rows in document order, each with its element's node id.
[[nodiscard]] std::vector<LanguageInfo> declared_languages(DocModel& model);
// True when a declared row's Name or Self (also percent-decoded) is the reference, or
// "Language/" + Name is; exact comparisons.
[[nodiscard]] bool language_declared(DocModel& model, const std::string& reference);
// The declared rows, then every built-in row whose Name no declared row has (node id 0).
[[nodiscard]] std::vector<LanguageInfo> all_languages(DocModel& model);

// The locale code of a reference, the document's own row overriding the built-in one.
[[nodiscard]] std::string document_language_locale(DocModel& model,
                                                   const std::string& reference);

}  // namespace idml
