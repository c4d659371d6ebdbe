#include "idml/new_document_part_text.h"

namespace idml {

std::string package_root_start_tag(const std::string& root) {
    return "<idPkg:" + root + " xmlns:idPkg=\"" + kIdmlPackagingNamespace +
           "\" DOMVersion=\"19.0\">";
}

std::string package_part_text(const std::string& root, const std::string& body) {
    return std::string(kNewDocumentXmlDeclaration) + "\n" + package_root_start_tag(root) + "\n" +
           body + "</idPkg:" + root + ">";
}

std::string layout_part_text(const std::string& root, const std::string& body) {
    std::string trimmed = body;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) {
        trimmed.pop_back();
    }
    std::string out = std::string(kNewDocumentXmlDeclaration) + "\n" +
                      package_root_start_tag(root) + "\n";
    if (!trimmed.empty()) out += trimmed + "\n";
    return out + "</idPkg:" + root + ">\n";
}

}  // namespace idml
