#pragma once
// The composer's further process-wide slots: the prefetching measure that paragraph
// preparation warms the text engine's caches with, and an alternative area engine that may
// compose areas marked for it. Both are installed at start-up and only read afterwards. Also
// the object a composition scope places on its thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/process_slot.h"

namespace svgscene {

// Measures the pieces ahead; answers how many it measured (not 0 when it did work).
using AreaPrefetchFn = std::function<std::size_t(const std::vector<AreaMeasurePiece>&)>;
// Composes one area into `out`; false leaves the area to ordinary composition.
using AreaEngineFn =
    std::function<bool(const std::string& text, const AreaFrame& frame, const AreaAttrs& attrs,
                       const AreaMeasureFn& measure, const AreaStyleHooks* hooks, AreaReflow& out)>;

[[nodiscard]] ProcessSlot<AreaPrefetchFn>& prefetch_measure_slot();
void set_area_measure_prefetch(AreaPrefetchFn prefetch);

[[nodiscard]] ProcessSlot<AreaEngineFn>& area_engine_slot();
// Runs the slot's engine for an area that asks for it (`skia_engine`); false when the area does
// not, the slot is empty or the engine declines.
bool run_area_engine(const ProcessSlot<AreaEngineFn>& slot, const std::string& text,
                     const AreaFrame& frame, const AreaAttrs& attrs, const AreaMeasureFn& measure,
                     const AreaStyleHooks* hooks, AreaReflow& out);

// Places an object on the calling thread for the scope's life and puts back the one before.
class ThreadScopeObject {
public:
    explicit ThreadScopeObject(std::shared_ptr<void> object);
    ~ThreadScopeObject();
    ThreadScopeObject(const ThreadScopeObject&) = delete;
    ThreadScopeObject& operator=(const ThreadScopeObject&) = delete;

private:
    std::shared_ptr<void> previous_;
};

// A new reference to the object the calling thread's innermost scope placed, or null.
[[nodiscard]] std::shared_ptr<void> thread_scope_object();

}  // namespace svgscene
