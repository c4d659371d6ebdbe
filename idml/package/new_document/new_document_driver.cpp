#include "idml/package/new_document/new_document_driver.h"

#include <utility>

#include "idml/package/new_document/new_document_archive.h"
#include "idml/package/validation/package_validation.h"

namespace idml {

std::string new_document_validation_message(const std::vector<ValidationFinding>& findings) {
    std::string text = "idml: the generated document did not validate cleanly \xE2\x80\x94 " +
                       validation_summary(findings);
    for (std::size_t i = 0; i < findings.size() && i < 4; ++i) {
        text += "; [" + findings[i].check + "] " + findings[i].message;
    }
    if (findings.size() > 4) text += "; \xE2\x80\xA6 and more";
    return text;
}

NewDocumentCheck check_new_document(const NewDocumentSettings& settings) {
    NewDocumentCheck check;
    ucf_zip::WriteResult built = build_new_document_archive(settings);
    if (!built.ok) {
        check.message = std::move(built.error);
        return check;
    }
    check.bytes = std::move(built.bytes);

    const LoadResult read = read_package_parts(check.package, check.bytes);
    if (!read.ok) {
        check.message = read.error;
        check.bytes.clear();
        return check;
    }
    for (std::int32_t index : check.package.order) {
        const PackagePart& part = check.package.parts[static_cast<std::size_t>(index)];
        if (part.state == PartState::Quarantined) {
            check.message = "idml: the generated part " + part.path +
                            " did not survive its own round-trip check \xE2\x80\x94 this is a "
                            "factory bug";
            check.bytes.clear();
            return check;
        }
    }
    check.findings = check.package.report.findings;  // reading validated the parts
    if (!check.findings.empty()) {
        check.message = new_document_validation_message(check.findings);
        check.bytes.clear();
        return check;
    }
    check.ok = true;
    return check;
}

LoadResult new_document(const NewDocumentSettings& settings, PackageScene& package) {
    NewDocumentCheck check = check_new_document(settings);
    if (!check.ok) return {false, std::move(check.message)};
    return package.load(check.bytes);
}

}  // namespace idml
