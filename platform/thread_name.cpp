// Thread names over pthread_setname_np, with the full name kept per thread: the kernel stores
// only 15 bytes, and a name read back must be the one that was set.
#include "platform/thread_name.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace qv {
namespace {

// The name as the caller gave it; the kernel copy is only what tools outside the process see.
thread_local std::string t_full_name;

constexpr std::size_t kKernelNameBytes = 15;

// The longest prefix of at most 15 bytes that does not end inside a UTF-8 sequence.
std::string kernel_name(const std::string& name) {
    if (name.size() <= kKernelNameBytes) return name;
    std::size_t cut = kKernelNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

}  // namespace

std::uint64_t current_thread_id() {
    return static_cast<std::uint64_t>(::syscall(SYS_gettid));
}

int set_thread_name(const char* name) {
    if (!name) return 22;
    std::string full(name);
    if (::pthread_setname_np(::pthread_self(), kernel_name(full).c_str()) != 0) return 1;
    t_full_name = std::move(full);
    return 0;
}

int get_thread_name(std::uint64_t thread_id, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return 22;
    buffer[0] = '\0';
    if (thread_id != current_thread_id()) return 0;
    const std::size_t n = std::min(t_full_name.size(), size - 1);
    std::memcpy(buffer, t_full_name.data(), n);
    buffer[n] = '\0';
    return 0;
}

}  // namespace qv
