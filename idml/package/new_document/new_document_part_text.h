#pragma once
// The frame every new-document part text shares: the XML declaration and the idPkg root
// element with the packaging namespace and DOMVersion "19.0".

#include <string>

namespace idml {

inline constexpr const char* kNewDocumentXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
inline constexpr const char* kIdmlPackagingNamespace =
    "http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging";

// "<idPkg:<root> xmlns:idPkg=\"...\" DOMVersion=\"19.0\">".
[[nodiscard]] std::string package_root_start_tag(const std::string& root);

// The declaration, the root start tag, the body (which ends with its own line feed when it is
// not empty) and the root end tag, without a line feed after it.
[[nodiscard]] std::string package_part_text(const std::string& root, const std::string& body);

}  // namespace idml
