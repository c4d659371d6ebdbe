#pragma once
// Assembling a new document: minting its Selfs, planning its spreads and collecting every part
// text in package order, with the designmap and the metadata that depend on the settings.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/package/new_document/new_document_settings.h"

namespace idml {

// What the designmap writer needs to know of the minted Selfs and part paths.
struct NewDocumentIds {
    std::string layer_self;
    std::string backing_story_self;
    std::string section_self;
    std::string master_spread_path;
    std::vector<std::string> spread_paths;
    std::string first_page_self;
    std::string story_self;  // empty without a primary text frame
    std::string story_path;  // empty without a primary text frame
};

// One part of a new package: its archive path and its bytes.
struct NewDocumentPart {
    std::string path;
    std::string text;
};

// The first value of the Self counter of a new document; Selfs below it belong to templates.
inline constexpr std::uint32_t kFirstMintedSelf = 0x100;

// "u" + the counter in lower-case hexadecimal; then moves the counter on.
[[nodiscard]] std::string mint_self(std::uint32_t& counter);

// Every part of the package in package order; the settings have been validated.
[[nodiscard]] std::vector<NewDocumentPart> assemble_new_document_texts(
    const NewDocumentSettings& settings);

[[nodiscard]] std::string write_new_designmap(const NewDocumentSettings& settings,
                                              const NewDocumentIds& ids);
[[nodiscard]] std::string write_new_metadata(const NewDocumentSettings& settings);
// A version-4-shaped UUID derived from the text by two FNV-1a hashes.
[[nodiscard]] std::string document_uuid_from_text(const std::string& text);

}  // namespace idml
