#include "idml/package/new_document/new_document_archive.h"

#include <utility>

#include "idml/package/new_document/new_document_assembly.h"

namespace idml {

ucf_zip::Entry make_part_entry(const std::string& path, std::string bytes) {
    ucf_zip::Entry entry;
    entry.path = path;
    entry.compression =
        path == "mimetype" ? ucf_zip::Compression::Stored : ucf_zip::Compression::Deflate;
    entry.crc32 = ucf_zip::entry_crc32(bytes);
    entry.data = std::move(bytes);
    return entry;
}

std::vector<ucf_zip::Entry> assemble_new_document_parts(const NewDocumentSettings& settings) {
    std::vector<NewDocumentPart> parts = assemble_new_document_texts(settings);
    std::vector<ucf_zip::Entry> entries;
    entries.reserve(parts.size());
    for (NewDocumentPart& part : parts) {
        entries.push_back(make_part_entry(part.path, std::move(part.text)));
    }
    return entries;
}

ucf_zip::WriteResult build_new_document_archive(const NewDocumentSettings& settings) {
    const std::string refusal = validate_new_document_settings(settings);
    if (!refusal.empty()) {
        ucf_zip::WriteResult result;
        result.error = "idml: " + refusal;
        return result;
    }
    return ucf_zip::write_idml_archive(assemble_new_document_parts(settings));
}

}  // namespace idml
