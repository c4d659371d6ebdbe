#include "platform/atomic_write.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "platform/atomic_file.h"

namespace platform {
namespace {

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool write_file_atomically(const std::string& path, const void* bytes, std::size_t length,
                           std::string* error) {
    if (path.empty() || path.back() == '/') return fail(error, "The destination is not a file.");
    if (!bytes && length > 0) return fail(error, "There are no bytes to write.");

    // A name of its own per call, so that two writers of one destination never share a
    // temporary file.
    static std::atomic<unsigned long long> counter{0};
    unsigned long long tick =
        (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count() +
        counter.fetch_add(1);
    char name[64];
    std::snprintf(name, sizeof name, "/.~qv%lu-%llu.tmp", (unsigned long)::getpid(), tick);

    AtomicWriteStep step = AtomicWriteStep::None;
    std::string_view view(static_cast<const char*>(bytes), bytes ? length : 0);
    if (replace_file_atomically(path, folder_of(path) + name, view, 0666, &step) == 0) {
        if (error) error->clear();
        return true;
    }
    switch (step) {
        case AtomicWriteStep::CreateTemp:
            return fail(error, "Could not create a temporary file next to the destination.");
        case AtomicWriteStep::WriteTemp:
            return fail(error, "Could not write the temporary file.");
        default:
            return fail(error, "Could not replace the destination file.");
    }
}

}  // namespace platform
