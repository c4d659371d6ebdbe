#pragma once
// A document's own Language rows (children of the designmap's Document root): listing them,
// testing and declaring a reference inside a command's transaction, and the locale code a
// document gives a language. Read by the model host, language commands and spelling.

#include <string>
#include <vector>

#include "idml/resources/languages.h"
#include "svgscene/core/node.h"

namespace idml {

class PackageScene;
class PackageTransaction;

// The Document root element of designmap.xml, as the current transaction sees it; null when
// the part is missing, removed or not parsed.
[[nodiscard]] const svgscene::Node* designmap_root(PackageScene& package);

// The declared rows in document order, each with its element's node id.
[[nodiscard]] std::vector<LanguageInfo> declared_languages(PackageScene& package);
// True when a declared row's Name or Self (also percent-decoded) is the reference, or
// "Language/" + Name is; exact comparisons.
[[nodiscard]] bool language_declared(PackageScene& package, const std::string& reference);
// The declared rows, then every built-in row whose Name no declared row has (node id 0).
[[nodiscard]] std::vector<LanguageInfo> all_languages(PackageScene& package);

// Makes sure the document declares the language, inserting the built-in row into designmap.xml
// through the caller's transaction when it does not. False with the reason in `message`; the
// caller decides whether to roll back. Nothing is committed here.
bool ensure_language(PackageScene& package, PackageTransaction& transaction,
                     const std::string& reference, std::string& message);

// The locale code of a reference, the document's own row overriding the built-in one.
[[nodiscard]] std::string document_language_locale(PackageScene& package,
                                                   const std::string& reference);

}  // namespace idml
