#pragma once
// The process-wide numbers behind paragraph preparation: how many helper jobs compositions may
// use together (the compose helper count), how many are reserved right now, and how many
// run-list compositions are running (helpers make room while several run).

#include <atomic>
#include <cstdint>

namespace svgscene {

// The compose helper count; 0 switches paragraph preparation off.
void set_compose_helper_count(std::uint32_t count);
[[nodiscard]] std::uint32_t compose_helper_count();

// The count a process starts with: OVRA_COMPOSE_HELPERS read as a decimal integer when set (no
// number, or a negative one, reads as 0); otherwise 2 below 5 hardware threads, else the
// hardware threads less 2, at most 8.
[[nodiscard]] std::uint32_t startup_compose_helper_count(const char* variable,
                                                         unsigned hardware_threads);
// set_compose_helper_count with the start-up count of this process's environment and machine.
void set_compose_helper_count_from_environment();

// Helper jobs reserved by all live preparers together.
[[nodiscard]] std::atomic<std::int32_t>& prep_helpers_in_use();
// Run-list compositions running now.
[[nodiscard]] std::atomic<std::int32_t>& compositions_in_progress();

// Counts one running composition for its scope, on every way out.
class RunningComposition {
public:
    RunningComposition() { compositions_in_progress().fetch_add(1, std::memory_order_relaxed); }
    ~RunningComposition() { compositions_in_progress().fetch_sub(1, std::memory_order_relaxed); }
    RunningComposition(const RunningComposition&) = delete;
    RunningComposition& operator=(const RunningComposition&) = delete;
};

}  // namespace svgscene
