#pragma once
// Composing a run list over a sequence of areas (the columns of threaded frames, cells): the
// runs are joined into one text, each area takes up the text where the previous one stopped and
// is composed horizontally or vertically, with the start rules of paragraphs that must begin a
// new column, frame or page. A composition can continue an earlier one, stop where the rest is
// unchanged, pause on request, and has long texts prepared ahead on helper threads. This is the
// entry the story layout and the flow planner call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/paragraph_memo.h"
#include "text/composer/paragraph_prep_link.h"
#include "text/composer/resume_point.h"

namespace svgscene {

// Called with each composed area's index right after its record is appended.
using AreaRunsProgress = std::function<void(std::size_t)>;

// Composes `runs` over the areas (the smaller of the frame and attribute counts).
[[nodiscard]] AreaRunsReflow reflow_area_runs(const std::vector<AreaRun>& runs,
                                              const std::vector<AreaFrame>& frames,
                                              const std::vector<AreaAttrs>& attrs,
                                              const AreaMeasureFn& measure,
                                              const AreaRunsOptions* options,
                                              const AreaRunsProgress& progress);

// Composes one area: vertical areas vertically, others horizontally; then places the
// annotation marks when the hooks carry annotations. `hooks`, `prep_io` and `memo` may be null.
[[nodiscard]] AreaReflow reflow_area(const std::string& text, const AreaFrame& frame,
                                     const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                     const AreaStyleHooks* hooks, ParaPrepIO* prep_io,
                                     AreaParaMemo* memo);
[[nodiscard]] AreaReflow reflow_area(const std::string& text, const AreaFrame& frame,
                                     const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                     const AreaStyleHooks* hooks);
[[nodiscard]] AreaReflow reflow_area(const std::string& text, const AreaFrame& frame,
                                     const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                     const AreaStyleHooks* hooks, AreaParaMemo* memo);

// The thread's paragraph memo (null when none): installed by a scope for its life.
[[nodiscard]] std::shared_ptr<AreaParaMemo> thread_para_memo();
class ThreadParaMemoScope {
public:
    explicit ThreadParaMemoScope(std::shared_ptr<AreaParaMemo> memo);
    ~ThreadParaMemoScope();
    ThreadParaMemoScope(const ThreadParaMemoScope&) = delete;
    ThreadParaMemoScope& operator=(const ThreadParaMemoScope&) = delete;

private:
    std::shared_ptr<AreaParaMemo> previous_;
};

}  // namespace svgscene
