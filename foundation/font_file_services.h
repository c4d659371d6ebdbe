#pragma once
// Font file services of the host: fonts that travel with a document are registered for this
// process while a document holds them, and installed fonts are found by PostScript name with
// their embedding permissions. Installed into the fonts hook points at start-up.

#include <string>
#include <vector>

namespace qv {

// Registers a document font; `families` (may be null) receives its family names, `error` (may
// be null) the reason of a false result.
bool register_document_font(const std::string& path_utf8, std::vector<std::string>* families,
                            std::string* error);
// Takes a document font back; never reports anything.
void unregister_document_font(const std::string& path_utf8);
// Finds an installed font by PostScript name; `fs_type` (may be null) receives the OS/2 fsType,
// or 65536 when the font has no readable OS/2 table. False leaves `fs_type` unchanged.
bool system_font_file(const std::string& postscript_name, std::string* path_utf8, int* fs_type);

// The embedding value that means "the font's permissions cannot be read".
inline constexpr int kEmbeddingUnreadable = 0x10000;

}  // namespace qv
