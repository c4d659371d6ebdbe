#pragma once
// The system's directory stream: the entries of one folder with their kinds, read one by one.
// Used by the package store's folder listing; a stream belongs to one thread at a time.

#include <memory>
#include <string>

namespace platform {

enum class FolderEntryKind { File, Folder, Link };

struct FolderStreamState;

// Owns an open directory stream; closes it when destroyed.
class FolderStream {
public:
    FolderStream();
    ~FolderStream();
    FolderStream(FolderStream&&) noexcept;
    FolderStream& operator=(FolderStream&&) noexcept;

    // Opens the folder; on failure answers the errno value (ENOTDIR for a file), else 0.
    [[nodiscard]] int open(const std::string& path);
    // The next entry's raw name bytes and kind ("." and ".." included); false at the end.
    // Entries whose kind the stream does not tell are looked up without following links;
    // anything that is neither a folder nor a link counts as a file.
    [[nodiscard]] bool next(std::string& name, FolderEntryKind& kind);
    [[nodiscard]] bool is_open() const { return state_ != nullptr; }

private:
    std::unique_ptr<FolderStreamState> state_;
};

}  // namespace platform
