#pragma once
// A new document as a zip archive: the assembled part texts as archive entries, written as an
// IDML package once the settings pass their checks.

#include <string>
#include <vector>

#include "idml/package/new_document/new_document_settings.h"
#include "idml/package/zip/zip_container.h"

namespace idml {

// One archive entry for a part: Stored for "mimetype", Deflate otherwise, CRC-32 computed.
[[nodiscard]] ucf_zip::Entry make_part_entry(const std::string& path, std::string bytes);

// The whole package in part order; the settings must already be valid.
[[nodiscard]] std::vector<ucf_zip::Entry> assemble_new_document_parts(
    const NewDocumentSettings& settings);

// Checks the settings (a refusal is prefixed "idml: "), assembles and writes the archive.
[[nodiscard]] ucf_zip::WriteResult build_new_document_archive(const NewDocumentSettings& settings);

}  // namespace idml
