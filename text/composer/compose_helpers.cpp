#include "text/composer/compose_helpers.h"

#include <cstdlib>
#include <thread>

namespace svgscene {

namespace {

std::atomic<std::uint32_t>& helper_count() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

// A decimal integer at the start of `text` (sign allowed); 0 when there is none or it is
// negative, clamped to 64.
std::uint32_t read_count(const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || value <= 0) return 0;
    return value > 64 ? 64u : static_cast<std::uint32_t>(value);
}

}  // namespace

void set_compose_helper_count(std::uint32_t count) {
    helper_count().store(count, std::memory_order_relaxed);
}

std::uint32_t compose_helper_count() { return helper_count().load(std::memory_order_relaxed); }

std::uint32_t startup_compose_helper_count(const char* variable, unsigned hardware_threads) {
    if (variable) return read_count(variable);
    if (hardware_threads < 5) return 2;
    return hardware_threads - 2 > 8 ? 8u : hardware_threads - 2;
}

void set_compose_helper_count_from_environment() {
    set_compose_helper_count(startup_compose_helper_count(std::getenv("OVRA_COMPOSE_HELPERS"),
                                                          std::thread::hardware_concurrency()));
}

std::atomic<std::int32_t>& prep_helpers_in_use() {
    static std::atomic<std::int32_t> in_use{0};
    return in_use;
}

std::atomic<std::int32_t>& compositions_in_progress() {
    static std::atomic<std::int32_t> running{0};
    return running;
}

}  // namespace svgscene
