#pragma once
// Readable names for worker threads (composer, story layout, story tail), so a debugger or a
// trace tells the workers apart. Both calls act on the calling thread only.

#include <cstddef>
#include <cstdint>

namespace qv {

// The calling thread's id, as `get_thread_name` expects it (the kernel's thread id).
[[nodiscard]] std::uint64_t current_thread_id();

// Names the calling thread. Returns 0 on success, 22 (EINVAL) for a null name, 1 when the
// system refuses it. The full name is kept for `get_thread_name`; the kernel sees at most its
// first 15 bytes (cut at a character boundary). An empty name clears the name.
int set_thread_name(const char* name);

// Copies the calling thread's name, as last set by `set_thread_name`, into the buffer (at most
// size - 1 bytes, always terminated). 22 for a null buffer or a size of 0 (buffer untouched);
// otherwise 0, with an empty string when the id is not the calling thread's or no name is set.
int get_thread_name(std::uint64_t thread_id, char* buffer, std::size_t size);

}  // namespace qv
