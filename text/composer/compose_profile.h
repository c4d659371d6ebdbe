#pragma once
// The counters a composition keeps when profiling is switched on (OVRA_COMPOSE_PROFILE): what
// the piece-width cache and the exact measurer cost. Owned by one composition and fed only by
// the thread composing it.

#include <chrono>
#include <cstdint>

namespace svgscene {

struct ComposeProfile {
    std::uint64_t range_cache_hits = 0;
    std::uint64_t range_cache_misses = 0;
    double range_measure_ms = 0;   // spent measuring cache misses
    double exact_measure_ms = 0;   // spent in exact candidate widths
    // The total-fit breaker's work.
    std::uint64_t breaker_node_visits = 0;
    std::uint64_t breaker_largest_active = 0;
    double breaker_search_ms = 0;
    double breaker_backtrack_ms = 0;
};

// Milliseconds from `since` to now on the steady clock.
[[nodiscard]] inline double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return static_cast<double>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now() - since)
                   .count()) /
           1'000'000.0;
}

}  // namespace svgscene
