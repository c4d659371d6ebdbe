// The folder listing over the platform's directory stream.
#include "idml/package/folder_listing.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

namespace idml {

bool is_valid_utf8(const char* text, std::size_t size) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (size - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void set_folder_entry_name(FolderEntry& entry, const char* name, std::size_t size) {
    if (size >= kFolderEntryNameSize || !is_valid_utf8(name, size)) size = 0;
    std::memcpy(entry.name, name, size);
    entry.name[size] = '\0';
}

FolderListing* folder_open(const char* path) {
    if (!path || !*path || !is_valid_utf8(path, std::strlen(path))) {
        errno = ENOENT;
        return nullptr;
    }
    auto* listing = new (std::nothrow) FolderListing;
    if (!listing) {
        errno = ENOMEM;
        return nullptr;
    }
    const int error = listing->stream.open(path);
    if (error != 0) {
        delete listing;
        // Callers tell "not there" from "not allowed" only.
        errno = error == EACCES || error == EPERM ? EACCES : ENOENT;
        return nullptr;
    }
    return listing;
}

FolderEntry* folder_next(FolderListing* listing) {
    if (!listing) return nullptr;
    const int saved = errno;
    std::string name;
    platform::FolderEntryKind kind = platform::FolderEntryKind::File;
    if (!listing->stream.next(name, kind)) {
        errno = saved;  // the end of a listing sets no errno
        return nullptr;
    }
    listing->entry.kind = kind == platform::FolderEntryKind::Folder ? kFolderEntryFolder
                          : kind == platform::FolderEntryKind::Link ? kFolderEntryLink
                                                                    : kFolderEntryFile;
    set_folder_entry_name(listing->entry, name.data(), name.size());
    return &listing->entry;
}

int folder_close(FolderListing* listing) {
    if (!listing) return -1;
    delete listing;
    return 0;
}

}  // namespace idml
