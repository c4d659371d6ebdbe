// One pass over the areas. The running-compositions count and the preparer are released on
// every way out; a preparer is stopped at the end unless the caller paused the composition, in
// which case it stays in the caller's session, still running, for the call that continues.
#include "text/composer/run_list_composer.h"

#include <algorithm>

#include "text/composer/annotation_marks.h"
#include "text/composer/area_composer.h"
#include "text/composer/compose_helpers.h"
#include "text/composer/para_setup.h"
#include "text/composer/paragraph_preparer.h"
#include "text/composer/reuse_tests.h"
#include "text/composer/run_hooks.h"
#include "text/composer/vertical_composer.h"

namespace svgscene {

namespace {

thread_local std::shared_ptr<AreaParaMemo> t_para_memo;

// The area stays empty: its first paragraph must start in a later column, frame or page.
bool start_rule_empties(const ParaSetup& setup, const AreaAttrs& area, std::int32_t carried) {
    const auto page = static_cast<std::int32_t>(area.value_b);
    if (setup.break_before && setup.break_kind == 2 && !area.first_column) return true;
    if (setup.break_before && setup.break_kind > 2) {
        if (page != 0 && carried != 0) {
            if (page == carried) return true;
        } else if (!area.first_column) {
            return true;
        }
    }
    if (setup.start_break && !area.flag_b) return true;
    return setup.break_before && setup.start_position != 0 && area.value_a != 0 &&
           setup.start_position != area.value_a;
}

// Re-bases the area's paragraph overrides to the paragraph in which it begins.
void rebase_overrides(AreaAttrs& attrs, std::uint64_t paragraphs_before) {
    if (paragraphs_before == 0) return;
    if (attrs.shared_para_overrides) {
        attrs.para_override_base += paragraphs_before;
    } else if (!attrs.para_overrides.empty()) {
        const auto drop = static_cast<std::ptrdiff_t>(
            std::min<std::uint64_t>(paragraphs_before, attrs.para_overrides.size()));
        attrs.para_overrides.erase(attrs.para_overrides.begin(),
                                   attrs.para_overrides.begin() + drop);
    }
}

bool has_overrides(const AreaAttrs& attrs) {
    return attrs.shared_para_overrides || !attrs.para_overrides.empty();
}

}  // namespace

std::shared_ptr<AreaParaMemo> thread_para_memo() { return t_para_memo; }

ThreadParaMemoScope::ThreadParaMemoScope(std::shared_ptr<AreaParaMemo> memo)
    : previous_(std::exchange(t_para_memo, std::move(memo))) {}

ThreadParaMemoScope::~ThreadParaMemoScope() { t_para_memo = std::move(previous_); }

AreaReflow reflow_area(const std::string& text, const AreaFrame& frame, const AreaAttrs& attrs,
                       const AreaMeasureFn& measure, const AreaStyleHooks* hooks,
                       ParaPrepIO* prep_io, AreaParaMemo* memo) {
    AreaReflow r = attrs.vertical
                       ? reflow_area_vertical(text, frame, attrs, measure, hooks)
                       : reflow_area_horizontal(text, frame, attrs, measure, hooks, prep_io, memo);
    if (hooks && hooks->font_at && hooks->has_annotations) {
        if (attrs.vertical) place_annotation_marks_vertical(r, text, attrs, measure, hooks);
        else place_annotation_marks(r, text, attrs, measure, hooks);
    }
    return r;
}

AreaReflow reflow_area(const std::string& text, const AreaFrame& frame, const AreaAttrs& attrs,
                       const AreaMeasureFn& measure, const AreaStyleHooks* hooks) {
    return reflow_area(text, frame, attrs, measure, hooks, nullptr, nullptr);
}

AreaReflow reflow_area(const std::string& text, const AreaFrame& frame, const AreaAttrs& attrs,
                       const AreaMeasureFn& measure, const AreaStyleHooks* hooks,
                       AreaParaMemo* memo) {
    return reflow_area(text, frame, attrs, measure, hooks, nullptr, memo);
}

AreaRunsReflow reflow_area_runs(const std::vector<AreaRun>& runs,
                                const std::vector<AreaFrame>& frames,
                                const std::vector<AreaAttrs>& attrs, const AreaMeasureFn& measure,
                                const AreaRunsOptions* options, const AreaRunsProgress& progress) {
    const RunningComposition running;
    AreaRunsReflow result;
    result.run_starts.reserve(runs.size() + 1);
    for (const AreaRun& run : runs) {
        result.run_starts.push_back(result.text.size());
        result.text += run.text;
    }
    result.run_starts.push_back(result.text.size());
    if (frames.empty() || attrs.empty()) return result;
    const std::string& text = result.text;

    const bool need_hooks = runs_need_rich_composition(runs, attrs);
    RunHooks hooks(text, result.run_starts, runs, measure, need_hooks);
    const AreaStyleHooks* area_hooks = need_hooks ? &hooks : nullptr;

    const std::size_t area_count = std::min(frames.size(), attrs.size());
    result.end_area = area_count;
    std::uint64_t offset = 0;
    std::int32_t carried = 0;
    if (options) {
        result.first_area = std::min(options->first_area, area_count);
        offset = std::min<std::uint64_t>(options->start_offset, text.size());
        carried = options->carried_page;
    }
    const std::shared_ptr<AreaParaMemo> memo = thread_para_memo();

    // The preparer, only for long remaining texts of a fresh composition.
    std::shared_ptr<ParagraphPreparer> preparer;
    const std::uint32_t helpers = compose_helper_count();
    if (helpers != 0 && (!options || options->previous_starts.empty()) &&
        text.size() - offset >= kMinParallelTextBytes) {
        AreaRunsSession* slot = options ? options->preparer_slot : nullptr;
        if (slot && slot->preparer && slot->preparer->serves(runs, frames, attrs, measure, text)) {
            preparer = slot->preparer;
        } else {
            if (slot) slot->preparer.reset();
            preparer = std::make_shared<ParagraphPreparer>(
                text, result.run_starts, runs, need_hooks, measure, frames, attrs, offset,
                result.first_area, helpers, memo);
            if (slot) slot->preparer = preparer;
        }
    }
    bool stopped_by_request = false;
    // Stops the preparer on every way out but a pause asked by the caller.
    struct StopPreparer {
        const std::shared_ptr<ParagraphPreparer>& preparer;
        const bool& paused;
        ~StopPreparer() {
            if (preparer && !paused) preparer->stop();
        }
    } const stop_at_end{preparer, stopped_by_request};
    ParagraphPreparer* consulted =
        preparer && preparer->helpers_started() != 0 ? preparer.get() : nullptr;
    ParaPrepIO io;
    io.preparer = consulted;

    std::vector<std::uint64_t> newlines;
    bool newlines_found = false;
    auto paragraphs_before = [&](std::uint64_t at) {
        if (!newlines_found) {
            for (std::size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 1))
                newlines.push_back(p);
            newlines_found = true;
        }
        return static_cast<std::uint64_t>(
            std::lower_bound(newlines.begin(), newlines.end(), at) - newlines.begin());
    };

    std::string remaining = text.substr(offset);
    for (std::size_t i = result.first_area; i < result.end_area; ++i) {
        if (preparer) preparer->set_walk_position(offset, i);
        hooks.drop_stretches_ending_by(offset);
        if (options && i > result.first_area) {
            const auto& prev = options->previous_starts;
            if (i < prev.size() &&
                static_cast<std::int64_t>(prev[i]) + options->offset_delta ==
                    static_cast<std::int64_t>(offset) &&
                offset >= options->unchanged_from &&
                (options->previous_pages.empty() ||
                 (i < options->previous_pages.size() && options->previous_pages[i] == carried))) {
                result.stopped_unchanged = true;
                result.end_area = i;
                break;
            }
            if (options->stop_hook && options->stop_hook(i)) {
                result.stopped_by_request = stopped_by_request = true;
                result.end_area = i;
                break;
            }
        }
        AreaAttrs area = attrs[i];
        if (offset > 0 && has_overrides(area)) rebase_overrides(area, paragraphs_before(offset));
        const bool begins_paragraph = offset == 0 || text[offset - 1] == '\n';
        if (!begins_paragraph) area.continued = true;
        const ParaSetup setup = paragraph_attrs(area, 0);
        const bool last = i + 1 == result.end_area;

        AreaRunsReflow::AreaResult record;
        record.start = offset;
        if (begins_paragraph && !last && start_rule_empties(setup, area, carried)) {
            hooks.base_offset = offset;
            record.available = 0;
            record.reflow = reflow_area(std::string(), frames[i], area, measure, area_hooks);
            result.areas.push_back(std::move(record));
            if (progress) progress(i);
            continue;
        }
        hooks.drop_widths_before(offset);
        hooks.base_offset = offset;
        io.area_start = offset;
        io.area_index = i;
        io.fit_low = -std::numeric_limits<double>::infinity();
        io.fit_high = std::numeric_limits<double>::infinity();
        record.available = remaining.size();
        if (!(consulted && consulted->take_prepared_area(offset, i, record.reflow))) {
            record.reflow = reflow_area(remaining, frames[i], area, measure, area_hooks,
                                        consulted ? &io : nullptr, memo.get());
        }
        const std::uint64_t consumed =
            std::min<std::uint64_t>(remaining.size(), record.reflow.overflow_offset);
        const bool overflowed = record.reflow.overflowed;
        const std::uint64_t overflow_offset = record.reflow.overflow_offset;
        result.areas.push_back(std::move(record));
        if (progress) progress(i);
        if (last) {
            result.overset = overflowed && overflow_offset < remaining.size();
            break;
        }
        if (consumed > 0) carried = static_cast<std::int32_t>(area.value_b);
        offset += consumed;
        remaining.erase(0, consumed);
    }
    return result;
}

}  // namespace svgscene
