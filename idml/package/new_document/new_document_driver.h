#pragma once
// Making a new document: build its package, check that it reads back intact and validates
// without a single finding, then load it into the caller's package as if it had been opened.
// Called by the document model host and the INDD import on their document-open queue.

#include <string>
#include <vector>

#include "idml/package/new_document/new_document_settings.h"
#include "idml/package/package_part.h"
#include "idml/package/package_scene.h"
#include "idml/package/validation/package_validation.h"

namespace idml {

// The result of building a new package and checking it.
struct NewDocumentCheck {
    bool ok = false;
    std::string message;  // the refusal when `ok` is false
    std::string bytes;    // the archive; empty whenever a step after the build refused
    PartTable package;    // the archive read back
    std::vector<ValidationFinding> findings;
};

// Builds the package and runs both self-checks.
[[nodiscard]] NewDocumentCheck check_new_document(const NewDocumentSettings& settings);

// Loads a checked new document into `package`; on a refusal the package keeps what it held.
[[nodiscard]] LoadResult new_document(const NewDocumentSettings& settings, PackageScene& package);

// "idml: the generated document did not validate cleanly — " with the summary and the first
// four findings.
[[nodiscard]] std::string new_document_validation_message(
    const std::vector<ValidationFinding>& findings);

}  // namespace idml
