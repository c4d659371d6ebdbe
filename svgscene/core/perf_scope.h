#pragma once
// Timed trace scopes around scene work. Inert until the application installs both process-wide
// hooks once at start-up, before documents are opened.

#include <cstdint>

namespace svgscene {

using PerfBeginHook = std::uint64_t (*)();
using PerfEndHook = void (*)(std::uint64_t token, const char* label, const char* detail);

// Process-wide hooks, null until installed.
extern PerfBeginHook perf_begin_hook;
extern PerfEndHook perf_end_hook;

struct PerfScope {
    std::uint64_t token = 0;
    const char* label = nullptr;   // a literal
    const char* detail = nullptr;  // may be null
    bool armed = false;

    void begin(const char* label_text, const char* detail_text);
    void end();  // called once
};

}  // namespace svgscene
