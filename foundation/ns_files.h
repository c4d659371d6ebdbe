#pragma once
// Cocoa-style file calls of the shared core: whole-file reads and (optionally atomic) writes,
// item attributes, folder listing and creation, and the temporary and colour-profile folders.
// Paths are UTF-8. Failures answer false or an empty value and fill the optional ns::Error with
// a translated sentence naming the file (or the system's text for folder operations).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ns_any.h"
#include "foundation/ns_error.h"

namespace ns {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file into `bytes`. When the file cannot be opened (missing, a folder, not a
// regular file) `bytes` is left as it was; when it cannot be read `bytes` is emptied.
[[nodiscard]] bool read_file_into(const std::string& path, Bytes& bytes, Error* error);

struct Data {
    // The file's bytes; empty when it cannot be opened or read.
    [[nodiscard]] static Bytes contentsOfFile(const std::string& path);
    [[nodiscard]] static Bytes contentsOfFileWithError(const std::string& path, int options = 0,
                                                       Error* error = nullptr);
    // Writes the bytes; `atomically` goes through a fresh temporary file beside the target,
    // synced and renamed into place, so the target holds the old or the new bytes, never a
    // mixture. No temporary file remains.
    [[nodiscard]] static bool writeToFile(const Bytes& bytes, const std::string& path,
                                          bool atomically, Error* error);
};

struct FileManager {
    // "NSFileType", "NSFileSize" (not for folders) and "NSFileModificationDate" (seconds since
    // 2001-01-01 UTC); an empty dictionary when the item does not exist.
    [[nodiscard]] static Dict attributesOfItemAtPath(const std::string& path, Error* error);
    // Entry names in the file system's order; on a failure, the names gathered so far.
    [[nodiscard]] static std::vector<std::string> contentsOfDirectoryAtPath(const std::string& path,
                                                                            Error* error);
    // An existing folder counts as success.
    [[nodiscard]] static bool createDirectoryAtPath(const std::string& path,
                                                    bool withIntermediateDirectories,
                                                    const Dict* attributes, Error* error);
    // True when the item exists (links followed; a dangling link does not).
    [[nodiscard]] static bool fileExistsAtPath(const std::string& path);
};

// $TMPDIR (or the system's temporary folder, else "/tmp/"), always ending in a separator.
[[nodiscard]] std::string temporary_directory();
// Where colour profiles (.icc, .icm) are installed.
[[nodiscard]] std::string color_profile_directory();

}  // namespace ns
