#include "svgscene/core/perf_scope.h"

namespace svgscene {

PerfBeginHook perf_begin_hook = nullptr;
PerfEndHook perf_end_hook = nullptr;

void PerfScope::begin(const char* label_text, const char* detail_text) {
    label = label_text;
    detail = detail_text;
    armed = perf_begin_hook != nullptr && perf_end_hook != nullptr;
    token = armed ? perf_begin_hook() : 0;
}

void PerfScope::end() {
    if (!armed) return;
    armed = false;
    perf_end_hook(token, label, detail);
}

}  // namespace svgscene
