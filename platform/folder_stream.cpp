// Directory streams on opendir/readdir, with lstat where the entry type is unknown.
#include "platform/folder_stream.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

struct FolderStreamState {
    DIR* dir = nullptr;
    std::string path;  // for lstat of entries of unknown type
    ~FolderStreamState() {
        if (dir) closedir(dir);
    }
};

FolderStream::FolderStream() = default;
FolderStream::~FolderStream() = default;
FolderStream::FolderStream(FolderStream&&) noexcept = default;
FolderStream& FolderStream::operator=(FolderStream&&) noexcept = default;

int FolderStream::open(const std::string& path) {
    state_.reset();
    DIR* dir = opendir(path.c_str());
    if (!dir) return errno != 0 ? errno : ENOENT;
    state_ = std::make_unique<FolderStreamState>();
    state_->dir = dir;
    state_->path = path;
    return 0;
}

bool FolderStream::next(std::string& name, FolderEntryKind& kind) {
    if (!state_) return false;
    errno = 0;
    const dirent* e = readdir(state_->dir);
    if (!e) return false;
    name = e->d_name;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        const std::string full = state_->path + "/" + name;
        if (lstat(full.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                type = DT_DIR;
            else if (S_ISLNK(st.st_mode))
                type = DT_LNK;
        }
    }
    kind = type == DT_DIR   ? FolderEntryKind::Folder
           : type == DT_LNK ? FolderEntryKind::Link
                            : FolderEntryKind::File;
    return true;
}

}  // namespace platform
