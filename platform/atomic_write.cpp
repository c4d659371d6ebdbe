#include "platform/atomic_write.h"

#include <string_view>

#include "platform/atomic_file.h"

namespace platform {
namespace {

bool fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool write_file_atomically(const std::string& path, const void* bytes, std::size_t length,
                           std::string* error) {
    if (path.empty() || path.back() == '/') return fail(error, "The destination is not a file.");
    if (!bytes && length > 0) return fail(error, "There are no bytes to write.");

    AtomicWriteStep step = AtomicWriteStep::None;
    std::string_view view(static_cast<const char*>(bytes), bytes ? length : 0);
    if (replace_file_atomically(path, view, 0666, &step) == 0) {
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
