// The prefetch and area-engine slots and the thread's scope object.
#include "text/composer/composer_slots.h"

#include <utility>

namespace svgscene {
namespace {

std::shared_ptr<void>& thread_object() {
    thread_local std::shared_ptr<void> object;
    return object;
}

}  // namespace

ProcessSlot<AreaPrefetchFn>& prefetch_measure_slot() {
    static auto* slot = new ProcessSlot<AreaPrefetchFn>();  // composer threads may outlive statics
    return *slot;
}

void set_area_measure_prefetch(AreaPrefetchFn prefetch) {
    prefetch_measure_slot().install(std::move(prefetch));
}

ProcessSlot<AreaEngineFn>& area_engine_slot() {
    static auto* slot = new ProcessSlot<AreaEngineFn>();
    return *slot;
}

bool run_area_engine(const ProcessSlot<AreaEngineFn>& slot, const std::string& text,
                     const AreaFrame& frame, const AreaAttrs& attrs, const AreaMeasureFn& measure,
                     const AreaStyleHooks* hooks, AreaReflow& out) {
    if (!attrs.skia_engine) return false;
    const auto engine = slot.get();
    return engine && (*engine)(text, frame, attrs, measure, hooks, out);
}

ThreadScopeObject::ThreadScopeObject(std::shared_ptr<void> object)
    : previous_(std::exchange(thread_object(), std::move(object))) {}

ThreadScopeObject::~ThreadScopeObject() { thread_object() = std::move(previous_); }

std::shared_ptr<void> thread_scope_object() { return thread_object(); }

}  // namespace svgscene
