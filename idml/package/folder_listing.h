#pragma once
// Listing the entries of a folder named by a UTF-8 path, one by one with their kinds and UTF-8
// names, in the manner of a directory stream. Used to find a document's links and fonts in the
// folders beside it. A listing is used by one thread at a time.

#include <cstddef>
#include <cstdint>

#include "platform/folder_stream.h"

namespace idml {

inline constexpr std::uint8_t kFolderEntryFile = 8;
inline constexpr std::uint8_t kFolderEntryFolder = 4;
inline constexpr std::uint8_t kFolderEntryLink = 10;
inline constexpr std::size_t kFolderEntryNameSize = 1024;  // the terminating NUL included

struct FolderEntry {
    std::uint8_t kind = kFolderEntryFile;
    char name[kFolderEntryNameSize] = {};  // UTF-8, NUL-terminated; empty when unusable
};

// One open listing: owns the system stream and the current entry, which stays valid until the
// next call on the listing.
struct FolderListing {
    platform::FolderStream stream;
    FolderEntry entry;
};

// Opens a listing; null with errno 2 for a null, empty or non-UTF-8 path, a missing folder or a
// file, 13 when access is denied. Free it with folder_close.
[[nodiscard]] FolderListing* folder_open(const char* path);
// The next entry ("." and ".." included), or null at the end or for a null listing.
[[nodiscard]] FolderEntry* folder_next(FolderListing* listing);
// Closes and frees the listing: 0, or -1 for a null listing.
int folder_close(FolderListing* listing);

// Copies a name into an entry: empty when it is not valid UTF-8 or does not fit with its NUL.
void set_folder_entry_name(FolderEntry& entry, const char* name, std::size_t size);
[[nodiscard]] bool is_valid_utf8(const char* text, std::size_t size);

}  // namespace idml
