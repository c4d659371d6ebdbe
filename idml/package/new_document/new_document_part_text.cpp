#include "idml/package/new_document/new_document_part_text.h"

namespace idml {

std::string package_root_start_tag(const std::string& root) {
    return "<idPkg:" + root + " xmlns:idPkg=\"" + kIdmlPackagingNamespace +
           "\" DOMVersion=\"19.0\">";
}

std::string package_part_text(const std::string& root, const std::string& body) {
    return std::string(kNewDocumentXmlDeclaration) + "\n" + package_root_start_tag(root) + "\n" +
           body + "</idPkg:" + root + ">";
}

}  // namespace idml
