// Package steps applied backwards and forwards, undo and redo, the saved position, step groups
// and the typing-burst history edits.
#include "idml/package/package_history.h"

#include <algorithm>

#include "idml/package/package_scene.h"

namespace idml {

namespace {

// saved_position compared with an unsigned position; -1 is below every position.
bool below_saved(std::uint64_t value, std::int32_t saved) {
    return saved >= 0 && value < static_cast<std::uint64_t>(saved);
}

}  // namespace

std::vector<std::int32_t> PackageStep::parts() const {
    std::vector<std::int32_t> out;
    for (const PartEdit& e : edits)
        if (e.part != -1 && std::find(out.begin(), out.end(), e.part) == out.end())
            out.push_back(e.part);
    return out;
}

PackageStep* PackageHistory::push(PackageStep&& step) {
    if (position < steps.size()) {
        redo_stash.clear();
        for (auto it = steps.begin() + static_cast<std::ptrdiff_t>(position); it != steps.end(); ++it)
            redo_stash.push_back(std::move(*it));
        stash_saved_position = saved_position;
        stash_point = position;
        if (below_saved(position, saved_position)) saved_position = -1;
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(position), steps.end());
    }
    steps.push_back(std::move(step));
    position = steps.size();
    return &steps.back();
}

bool PackageHistory::merge_from(std::size_t start, const std::string& label) {
    if (position < start) return false;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(position), steps.end());
    if (below_saved(position, saved_position)) saved_position = -1;
    if (start == steps.size()) return false;
    if (steps.size() - start == 1) {
        if (!label.empty()) steps.back().label = label;
        return true;
    }
    PackageStep merged;
    merged.label = label.empty() ? steps[start].label : label;
    for (std::size_t i = start; i < steps.size(); ++i)
        for (PartEdit& e : steps[i].edits) merged.edits.push_back(std::move(e));
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(start), steps.end());
    steps.push_back(std::move(merged));
    position = steps.size();
    if (below_saved(start, saved_position)) saved_position = -1;
    return true;
}

void PackageHistory::clear() {
    redo_stash.clear();
    stash_point = UINT64_MAX;
    steps.clear();
    saved_position = 0;
    position = 0;
}

PackageStepGroup::PackageStepGroup(PackageScene& scene, std::string label, StepGroupMode mode)
    : package(&scene) {
    (void)package->begin_step_group(std::move(label), mode);
}

PackageStepGroup::~PackageStepGroup() { close(); }

bool PackageStepGroup::close() {
    if (!closed_) {
        closed_ = true;
        result = package->end_step_group();
    }
    return result;
}

void PackageStepGroup::refuse(std::string text) {
    if (!closed_) package->set_refusal(std::move(text));
}

void PackageScene::remove_observer(PackageObserver* observer) {
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

void PackageScene::apply_edit(PartEdit& edit, svgscene::Direction direction, TouchedIds& touched) {
    const bool undoing = direction == svgscene::Direction::undo;
    const bool redoing = direction == svgscene::Direction::redo;
    if (edit.kind == PartEditKind::Changes) {
        if (undoing || redoing) {
            if (svgscene::Scene* live = scene(edit.part)) live->replay(edit.changes, direction);
        }
        std::set<std::uint64_t> ids;
        edit.changes.collect_touched(ids);
        touched[edit.part].insert(ids.begin(), ids.end());
        sync_part_container(edit.part, &edit.changes);
        return;
    }
    if (edit.kind == PartEditKind::PartReplaced) {
        if (PackagePart* p = part(edit.part)) {
            if (undoing) p->set_bytes(edit.before);
            if (redoing) p->set_bytes(edit.after);
        }
        touched[edit.part];
    } else {
        if (edit.part == -1) return;
        const bool added = edit.kind == PartEditKind::PartAdded;
        if (undoing) set_removed(edit.part, added);
        if (redoing) set_removed(edit.part, !added);
        auto& ids = touched[edit.part];
        if (svgscene::Scene* live = scene(edit.part)) ids.insert(live->document.root.nid);
    }
    if (PackagePart* p = part(edit.part)) {
        p->changed = true;
        if (svgscene::Scene* live = scene(edit.part)) p->document = live->document;
    }
    mark_touched(edit.part, true);
}

void PackageScene::apply_step(PackageStep& step, svgscene::Direction direction) {
    TouchedIds touched;
    if (direction == svgscene::Direction::undo) {
        for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it)
            apply_edit(*it, direction, touched);
    } else {
        for (PartEdit& e : step.edits) apply_edit(e, direction, touched);
    }
    note_edited(touched);
    ++revision;
    tell_observers(step, direction, touched);
}

void PackageScene::tell_observers(const PackageStep& step, svgscene::Direction direction,
                                  const TouchedIds& touched) {
    // A copy: an observer may register or remove observers while it is told.
    const std::vector<PackageObserver*> told = observers;
    for (PackageObserver* o : told) o->on_step(step, direction, touched);
}

bool PackageScene::undo() {
    if (open_transactions_ > 0 || history.position == 0) return false;
    --history.position;
    apply_step(history.steps[history.position], svgscene::Direction::undo);
    return true;
}

bool PackageScene::redo() {
    if (open_transactions_ > 0 || history.position >= history.steps.size()) return false;
    PackageStep& step = history.steps[history.position++];
    apply_step(step, svgscene::Direction::redo);
    return true;
}

void PackageScene::mark_saved() {
    for (PackagePart& p : table.parts) p.changed = false;
    history.saved_position = static_cast<std::int32_t>(history.position);
}

bool PackageScene::begin_step_group(std::string label, StepGroupMode mode) {
    StepGroupFrame frame;
    frame.label = std::move(label);
    frame.mode = mode;
    frame.mark = history.position;
    step_groups.push_back(std::move(frame));
    return true;
}

void PackageScene::set_refusal(std::string text) {
    if (step_groups.empty()) {
        refusal = std::move(text);
        return;
    }
    StepGroupFrame& inner = step_groups.back();
    if (inner.has_refusal) return;
    inner.has_refusal = true;
    inner.refusal = std::move(text);
}

bool PackageScene::end_step_group() {
    if (step_groups.empty()) return false;
    StepGroupFrame frame = std::move(step_groups.back());
    step_groups.pop_back();
    if (!frame.has_refusal) {
        refusal.clear();
        return history.merge_from(frame.mark, frame.label);
    }
    refusal = frame.refusal;
    if (frame.mode == StepGroupMode::KeepPartial) {
        const bool merged = history.merge_from(frame.mark, frame.label);
        if (!step_groups.empty() && !step_groups.back().has_refusal) {
            step_groups.back().has_refusal = true;
            step_groups.back().refusal = frame.refusal;
        }
        return merged;
    }
    while (history.position > frame.mark && history.position > 0) {
        if (!undo()) {
            // A transaction is open, so the landed steps cannot be reverted: keep them, folded
            // into one step, so that the history still describes the document.
            (void)history.merge_from(frame.mark, frame.label);
            return false;
        }
    }
    if (frame.mark < history.steps.size())
        history.steps.erase(history.steps.begin() + static_cast<std::ptrdiff_t>(frame.mark),
                            history.steps.end());
    if (below_saved(frame.mark, history.saved_position)) history.saved_position = -1;
    return false;
}

bool PackageScene::merge_steps_since(std::size_t mark) {
    if (open_transactions_ > 0 || !step_groups.empty()) return false;
    if (history.position < history.steps.size()) return false;
    if (history.steps.size() < mark || history.steps.size() - mark < 2) return false;
    return history.merge_from(mark, "");
}

bool PackageScene::discard_steps_since(std::size_t mark) {
    if (open_transactions_ > 0 || !step_groups.empty()) return false;
    if (mark >= history.position || history.position < history.steps.size()) return false;
    history.steps.erase(history.steps.begin() + static_cast<std::ptrdiff_t>(mark),
                        history.steps.end());
    history.position = mark;
    if (below_saved(mark, history.saved_position)) history.saved_position = -1;
    if (!history.redo_stash.empty() && history.stash_point == mark) {
        for (PackageStep& s : history.redo_stash) history.steps.push_back(std::move(s));
        if (below_saved(mark, history.stash_saved_position))
            history.saved_position = history.stash_saved_position;
    }
    history.redo_stash.clear();
    history.stash_point = UINT64_MAX;
    return true;
}

}  // namespace idml
