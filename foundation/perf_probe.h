#pragma once
// The parts of the performance monitor that the platform services and scene timing scopes use:
// the clock, the end of a timing scope and the memory probe the resource line reads.

#include <cstdint>

namespace qv::perf {

using MemoryProbe = double (*)();

// Steady-clock time stamp in nanoseconds.
[[nodiscard]] std::uint64_t now();

// Records the milliseconds since `start` under the name and detail while the performance
// monitor runs; the monitor is not running in this build, so nothing is recorded.
void end_timing(std::uint64_t start, const char* name, const char* detail);

// Replaces the memory probe (atomic exchange). The monitor calls it for its "ram" value.
void set_memory_probe(MemoryProbe probe);
// The probe's answer in megabytes, 0 when none is installed.
[[nodiscard]] double memory_megabytes();

}  // namespace qv::perf
