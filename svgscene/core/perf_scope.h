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

// A trace scope that lasts as long as the object: begun on construction, ended on destruction.
class ScopedPerf {
public:
    explicit ScopedPerf(const char* label_text, const char* detail_text = nullptr) {
        scope_.begin(label_text, detail_text);
    }
    ~ScopedPerf() { scope_.end(); }
    ScopedPerf(const ScopedPerf&) = delete;
    ScopedPerf& operator=(const ScopedPerf&) = delete;

private:
    PerfScope scope_;
};

}  // namespace svgscene
