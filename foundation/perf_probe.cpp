// Performance clock and memory probe holder.
#include "foundation/perf_probe.h"

#include <atomic>
#include <chrono>

namespace qv::perf {
namespace {
std::atomic<MemoryProbe> g_probe{nullptr};
}

std::uint64_t now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void end_timing(std::uint64_t, const char*, const char*) {}

void set_memory_probe(MemoryProbe probe) { g_probe.exchange(probe); }

double memory_megabytes() {
    const MemoryProbe probe = g_probe.load();
    return probe ? probe() : 0.0;
}

}  // namespace qv::perf
