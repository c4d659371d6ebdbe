// The preparer's helpers and the composer share slots and tail records: a helper or the
// composer claims a slot by compare-and-set from free; done is set under the slot lock with a
// wake of every waiter, so the composer only ever waits for work a helper holds at that moment.
// A helper job that fails settles what it held before it ends, and stop() waits for every job.
#include "text/composer/paragraph_preparer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <string_view>
#include <thread>

#include "platform/thread_name.h"
#include "text/composer/annotations.h"
#include "text/composer/area_composer.h"
#include "text/composer/area_text_scan.h"
#include "text/composer/break_providers.h"
#include "text/composer/character_classes.h"
#include "text/composer/compose_helpers.h"
#include "text/composer/composer_switches.h"
#include "text/composer/para_setup.h"
#include "text/composer/paragraph_prep_link.h"
#include "text/composer/paragraph_verify.h"
#include "text/composer/prep_pool.h"
#include "text/composer/reuse_tests.h"
#include "text/composer/run_hooks.h"

namespace svgscene {

namespace {

constexpr std::size_t kRegistryEntries = 16;
constexpr std::size_t kNoProgressLimit = 4095;

// How far earlier preparers of a run list measured ahead: (run-list identity, text length).
struct ProgressEntry {
    const void* runs = nullptr;
    std::size_t length = 0;
    std::uint64_t offset = 0;
};
struct ProgressRegistry {
    std::mutex mutex;
    std::deque<ProgressEntry> entries;
};

ProgressRegistry& prep_progress_registry() {
    static ProgressRegistry* const registry = new ProgressRegistry;  // lives for the process
    return *registry;
}

const void* runs_identity(const std::vector<AreaRun>& runs) {
    return runs.empty() ? static_cast<const void*>(&runs) : static_cast<const void*>(runs.data());
}

// The stretches this thread shaped directly for the paragraph it works on.
struct ShapedStretch {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::shared_ptr<const AreaShapedText> shaped;
};
thread_local std::vector<ShapedStretch> t_shaped;

bool covered_by_stretch(const AreaMeasurePiece& piece, const char* base) {
    const auto start = static_cast<std::uint64_t>(piece.text - base);
    const std::uint64_t end = start + piece.length;
    for (const ShapedStretch& s : t_shaped) {
        if (start < s.start || end > s.end || !s.shaped) continue;
        double w = 0;
        if (s.shaped->range_width(start - s.start, end - s.start, &w)) return true;
    }
    return false;
}

bool uses_tabs(const ParaSetup& setup) { return !setup.tab_stops.empty() || setup.has_tab_interval; }

bool holds_tab(std::string_view text) {
    return text.find('\t') != std::string_view::npos ||
           text.find("\xEF\xB7\x94") != std::string_view::npos ||   // U+FDD4
           text.find("\xEF\xB7\x95") != std::string_view::npos;     // U+FDD5
}

// The empty lists a preparer over nothing points at.
const std::vector<AreaRun>& no_runs() {
    static const std::vector<AreaRun> none;
    return none;
}
const std::vector<AreaFrame>& no_frames() {
    static const std::vector<AreaFrame> none;
    return none;
}
const std::vector<AreaAttrs>& no_attrs() {
    static const std::vector<AreaAttrs> none;
    return none;
}
const AreaMeasureFn& no_measure() {
    static const AreaMeasureFn none;
    return none;
}

}  // namespace

ParagraphPreparer::ParagraphPreparer(std::string text, std::vector<std::uint64_t> run_starts,
                                     const std::vector<AreaRun>& runs, bool rich,
                                     const AreaMeasureFn& measure,
                                     const std::vector<AreaFrame>& frames,
                                     const std::vector<AreaAttrs>& attrs,
                                     std::uint64_t start_offset, std::size_t first_area,
                                     std::uint32_t helper_count,
                                     std::shared_ptr<AreaParaMemo> memo)
    : text_(std::move(text)),
      run_starts_(std::move(run_starts)),
      runs_(&runs),
      rich_(rich),
      measure_(&measure),
      frames_(&frames),
      attrs_(&attrs),
      first_attrs_(attrs.empty() ? nullptr : &attrs.front()),
      shaping_hooks_(prefetch_measure_slot().get()),
      memo_(std::move(memo)),
      start_offset_(start_offset),
      prefetched_to_(start_offset) {
    walk_offset_.store(start_offset, std::memory_order_relaxed);
    walk_area_.store(first_area, std::memory_order_relaxed);
    if (rich_ && direct_shaping_enabled()) {
        if (const auto* shaping = measure.target<AreaShapingMeasure>(); shaping && shaping->segment)
            direct_shaping_ = &shaping->segment;
    }
    // Reserve what is left of the helper count over all live preparers.
    const auto want = static_cast<std::int32_t>(helper_count);
    std::int32_t in_use = prep_helpers_in_use().load(std::memory_order_relaxed);
    while (in_use < want &&
           !prep_helpers_in_use().compare_exchange_weak(in_use, want, std::memory_order_acq_rel)) {
    }
    if (in_use >= want) return;
    const auto reserved = static_cast<std::uint32_t>(want - in_use);
    {
        ProgressRegistry& registry = prep_progress_registry();
        std::lock_guard lock(registry.mutex);
        for (const ProgressEntry& e : registry.entries)
            if (e.runs == runs_identity(runs) && e.length == text_.size())
                prefetched_to_ = std::max(prefetched_to_, e.offset);
    }
    std::uint64_t begin = 0;
    std::uint64_t index = 0;
    for (;;) {
        const std::size_t nl = text_.find('\n', begin);
        const std::uint64_t end = nl == std::string::npos ? text_.size() : nl;
        if (nl != std::string::npos) newlines_.push_back(nl);
        if (end > begin && end > start_offset_) paragraphs_.push_back({begin, end, index});
        if (nl == std::string::npos) break;
        begin = nl + 1;
        ++index;
    }
    slots_ = std::vector<ParagraphSlot>(paragraphs_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].index = i;
    helper_stop_positions_.assign(reserved, kNone);
    start_helpers(reserved);
}

ParagraphPreparer::ParagraphPreparer() : ParagraphPreparer({}, {0}, no_runs(), false, no_measure(),
                                                         no_frames(), no_attrs(), 0, 0, 0, nullptr) {}

void ParagraphPreparer::start_helpers(std::uint32_t reserved) {
    helpers_reserved_ = reserved;
    std::uint32_t started = 0;
    for (std::uint32_t i = 0; i < reserved; ++i) {
        {
            std::lock_guard lock(helpers_lock_);
            ++helpers_pending_;
        }
        const bool accepted = prep_pool_submit(
            prep_worker_pool(), [this, i, reserved] { paragraph_prep_worker(*this, i, reserved); },
            [this] {
                std::lock_guard lock(helpers_lock_);
                --helpers_pending_;
                helpers_wake_.notify_all();
            });
        if (!accepted) {
            std::lock_guard lock(helpers_lock_);
            --helpers_pending_;
            break;
        }
        ++started;
        helpers_started_.fetch_add(1, std::memory_order_release);
    }
    if (started < reserved) {
        prep_helpers_in_use().fetch_sub(static_cast<std::int32_t>(reserved - started),
                                        std::memory_order_acq_rel);
    }
    helpers_reserved_ = started;
}

ParagraphPreparer::~ParagraphPreparer() { stop(); }

std::uint32_t ParagraphPreparer::helpers_started() const {
    return helpers_started_.load(std::memory_order_acquire);
}

bool ParagraphPreparer::serves(const std::vector<AreaRun>& runs,
                               const std::vector<AreaFrame>& frames,
                               const std::vector<AreaAttrs>& attrs, const AreaMeasureFn& measure,
                               const std::string& text) const {
    return runs_ == &runs && frames_ == &frames && attrs_ == &attrs && measure_ == &measure &&
           text_ == text;
}

void ParagraphPreparer::set_walk_position(std::uint64_t offset, std::size_t area) {
    walk_offset_.store(offset, std::memory_order_relaxed);
    walk_area_.store(area, std::memory_order_relaxed);
}

void ParagraphPreparer::set_slot_state(std::size_t slot, std::int32_t state) {
    std::lock_guard lock(slot_lock_);
    slots_[slot].state.store(state, std::memory_order_release);
    slot_wake_.notify_all();
}

const PreparedParagraph* ParagraphPreparer::take_prepared(std::uint64_t begin, std::uint64_t end,
                                                          std::size_t area_index,
                                                          PreparedParagraph** claim) {
    const auto it = std::lower_bound(
        paragraphs_.begin(), paragraphs_.end(), begin,
        [](const Paragraph& p, std::uint64_t offset) { return p.start < offset; });
    if (it == paragraphs_.end() || it->start != begin || it->end != end) return nullptr;
    const auto i = static_cast<std::size_t>(it - paragraphs_.begin());
    ParagraphSlot& slot = slots_[i];
    std::int32_t state = 0;
    if (slot.state.compare_exchange_strong(state, claim ? 1 : 3, std::memory_order_acq_rel)) {
        if (claim) {
            slot.result.paragraph_index = i;
            *claim = &slot.result;
        }
        return nullptr;
    }
    if (state == 1) {
        std::unique_lock lock(slot_lock_);
        slot_wake_.wait(lock, [&] { return slot.state.load(std::memory_order_acquire) != 1; });
        state = slot.state.load(std::memory_order_acquire);
    }
    if (state != 2 || !slot.result.prepared) return nullptr;
    if (slot.result.area_index != area_index &&
        !areas_compatible(static_cast<std::size_t>(slot.result.area_index), area_index)) {
        prepared_counts().refused.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    prepared_counts().taken.fetch_add(1, std::memory_order_relaxed);
    return &slot.result;
}

void ParagraphPreparer::publish_prepared(PreparedParagraph& record) {
    // The record is a slot's own (handed out by take_prepared); its index says which.
    const std::uint64_t i = record.paragraph_index;
    if (i < slots_.size() && &slots_[i].result == &record) {
        set_slot_state(i, 2);
        return;
    }
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        if (&slots_[k].result == &record) {
            set_slot_state(k, 2);
            return;
        }
    }
}

bool ParagraphPreparer::areas_compatible(std::size_t a, std::size_t b) {
    if (a >= frames_->size() || a >= attrs_->size() || b >= frames_->size() ||
        b >= attrs_->size())
        return false;
    std::lock_guard lock(compat_lock_);
    if (compat_a_ != a || compat_b_ != b) {
        compat_a_ = a;
        compat_b_ = b;
        compat_answer_ = attrs_equal((*attrs_)[a], (*frames_)[a], (*attrs_)[b], (*frames_)[b]);
    }
    return compat_answer_;
}

bool ParagraphPreparer::take_prepared_area(std::uint64_t offset, std::size_t area_index,
                                           AreaReflow& out) {
    std::unique_lock lock(slot_lock_);
    const auto it = tails_.find(offset);
    if (it == tails_.end()) return false;
    TailRecord& tail = it->second;
    slot_wake_.wait(lock, [&] { return tail.state != 1; });
    const std::size_t count = std::min(frames_->size(), attrs_->size());
    if (tail.state != 2 || !tail.usable || tail.area >= count || area_index >= count) return false;
    if (tail.area != area_index) {
        const AreaFrame& f = (*frames_)[area_index];
        const AreaAttrs& a = (*attrs_)[area_index];
        const double limit = std::max(f.height - a.inset_top - a.inset_bottom, 1.0) + a.inset_top +
                             f.y + 0.01;
        const bool inside = tail.fit_low <= limit && limit < tail.fit_high;
        if (!area_reusable((*attrs_)[tail.area], (*frames_)[tail.area], a, f,
                           inside ? HeightChange::allowed : HeightChange::refused))
            return false;
    }
    tail.state = 3;
    out = tail.reflow;
    prepared_counts().areas_taken.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void ParagraphPreparer::stop() {
    stopping_.store(true, std::memory_order_release);
    {
        std::unique_lock lock(helpers_lock_);
        helpers_wake_.wait(lock, [this] { return helpers_pending_ == 0; });
    }
    const std::uint32_t started = helpers_started_.exchange(0, std::memory_order_acq_rel);
    if (started == 0) return;
    prep_helpers_in_use().fetch_sub(static_cast<std::int32_t>(started), std::memory_order_acq_rel);
    std::uint64_t p = std::min<std::uint64_t>(next_paragraph_.load(std::memory_order_relaxed),
                                              paragraphs_.size());
    for (const std::uint64_t at : helper_stop_positions_) p = std::min(p, at);
    if (p == 0) return;
    const std::uint64_t reached = paragraphs_[p - 1].end;
    ProgressRegistry& registry = prep_progress_registry();
    std::lock_guard lock(registry.mutex);
    for (ProgressEntry& e : registry.entries) {
        if (e.runs == runs_identity(*runs_) && e.length == text_.size()) {
            e.offset = std::max(e.offset, reached);
            return;
        }
    }
    if (registry.entries.size() >= kRegistryEntries) registry.entries.pop_front();
    registry.entries.push_back({runs_identity(*runs_), text_.size(), reached});
}

void ParagraphPreparer::plan_segments() {
    std::vector<Segment> found;
    std::uint64_t open = kNone;
    for (const Paragraph& p : paragraphs_) {
        if (p.start <= start_offset_ || !first_attrs_) continue;
        const ParaSetup setup = paragraph_attrs(*first_attrs_, p.index);
        if (!setup.break_before && !setup.start_break) continue;
        if (open != kNone) found.push_back({open, p.start});
        open = p.start;
    }
    if (open != kNone) found.push_back({open, text_.size()});
    std::stable_sort(found.begin(), found.end(), [](const Segment& a, const Segment& b) {
        return a.end - a.start > b.end - b.start;
    });
    segments_ = std::move(found);
}

void ParagraphPreparer::collect_requests(const Paragraph& p,
                                         std::vector<AreaMeasurePiece>& out) const {
    if (!first_attrs_) return;
    const ParaSetup setup = paragraph_attrs(*first_attrs_, p.index);
    const std::string_view all(text_);
    const std::string_view body = all.substr(p.start, p.end - p.start);
    if (uses_tabs(setup) && holds_tab(body)) return;
    // Words: runs of bytes between breaking spaces; U+2028 also ends a word.
    struct Word {
        std::uint64_t start, end;
    };
    std::vector<Word> words;
    std::uint64_t at = p.start;
    while (at < p.end) {
        const std::size_t space = breaking_space_length(all, at);
        if (space > 0) {
            at += space;
            continue;
        }
        const std::uint64_t ws = at;
        while (at < p.end && breaking_space_length(all, at) == 0 &&
               all.compare(at, 3, "\xE2\x80\xA8") != 0) {
            std::size_t next = at;
            (void)decode_utf8(all, next);
            at = std::max<std::uint64_t>(next, at + 1);
        }
        at = std::min(at, p.end);
        if (at > ws) words.push_back({ws, at});
        if (at < p.end && all.compare(at, 3, "\xE2\x80\xA8") == 0) at += 3;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    if (!words.empty() && words.front().start > p.start && words.size() >= 2)
        ranges.emplace_back(p.start, words[1].start);
    const bool hyphenate = setup.hyphenate && hyphenation_provider().get() != nullptr;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        const bool has_next = i + 1 < words.size();
        if (has_next) ranges.emplace_back(w.start, words[i + 1].start);
        ranges.emplace_back(w.start, w.end);
        if (!hyphenate || w.end - w.start <= 3) continue;
        for (const std::size_t u : hyphenation_points(text_.substr(w.start, w.end - w.start),
                                                      setup.language)) {
            if (u == 0 || u >= w.end - w.start) continue;
            ranges.emplace_back(w.start, w.start + u);
            ranges.emplace_back(w.start + u, w.end);
            if (has_next) ranges.emplace_back(w.start + u, words[i + 1].start);
        }
    }
    for (const auto& [s, e] : ranges) {
        if (!rich_) {
            out.push_back({text_.data() + s, static_cast<std::size_t>(e - s), &first_attrs_->font});
            continue;
        }
        for (std::size_t r = 0; r + 1 < run_starts_.size() && r < runs_->size(); ++r) {
            const std::uint64_t rs = run_starts_[r];
            const std::uint64_t re = run_starts_[r + 1];
            if (re <= s || rs >= e) continue;
            const AreaRun& run = (*runs_)[r];
            if (run.inline_object || annotation_has_content(run.font.annotation)) continue;
            const std::uint64_t from = std::max(s, rs);
            const std::uint64_t to = std::min(e, re);
            if (!(run.font.kern_value == 0) && from != rs) continue;
            out.push_back({text_.data() + from, static_cast<std::size_t>(to - from), &run.font});
        }
    }
}

std::size_t ParagraphPreparer::shape_paragraph_runs(const Paragraph& p) const {
    t_shaped.clear();
    if (!direct_shaping_) return 0;
    std::size_t shaped_count = 0;
    for (std::size_t r = 0; r + 1 < run_starts_.size() && r < runs_->size(); ++r) {
        const std::uint64_t from = std::max(p.start, run_starts_[r]);
        const std::uint64_t to = std::min(p.end, run_starts_[r + 1]);
        if (from >= to) continue;
        const AreaRun& run = (*runs_)[r];
        if (!run_allows_stretch(run)) continue;
        bool shaped = false;
        auto stretch = (*direct_shaping_)(text_.data() + from, to - from, run.font, &shaped);
        if (shaped) ++shaped_count;
        if (stretch) t_shaped.push_back({from, to, std::move(stretch)});
    }
    return shaped_count;
}

bool ParagraphPreparer::prepare_paragraph(const Paragraph& p, PreparedParagraph& result,
                                          RunHooks* hooks) {
    result.prepared = false;
    const std::size_t a = walk_area_.load(std::memory_order_relaxed);
    if (a >= frames_->size() || a >= attrs_->size() || !simple_area((*attrs_)[a])) return false;
    AreaAttrs copy = (*attrs_)[a];
    copy.wrap_shapes.clear();
    copy.continued = false;
    if (copy.shared_para_overrides) copy.para_override_base += p.index;
    const std::string paragraph =
        text_.substr(p.start, std::min<std::uint64_t>(p.end + 1, text_.size()) - p.start);
    if (hooks) hooks->rebase(p.start);
    ParaPrepIO io;
    io.result = &result;
    io.area_start = p.start;
    io.area_index = a;
    result.area_index = a;
    (void)reflow_area_horizontal(paragraph, (*frames_)[a], copy, *measure_, hooks, &io,
                                 memo_.get());
    result.area_index = a;
    return result.prepared;
}

void ParagraphPreparer::compose_segment(const Segment& segment, RunHooks* hooks,
                                        std::uint64_t& held_tail) {
    const std::size_t a = walk_area_.load(std::memory_order_relaxed);
    if (a >= frames_->size() || a >= attrs_->size()) return;
    const AreaAttrs& base = (*attrs_)[a];
    if (!simple_area(base) || !base.wrap_shapes.empty()) return;
    std::string rest = text_.substr(segment.start);
    std::uint64_t o = segment.start;
    while (!stopping_.load(std::memory_order_acquire) && o < segment.end) {
        {
            std::lock_guard lock(slot_lock_);
            if (o <= walk_offset_.load(std::memory_order_relaxed)) return;
            auto [it, inserted] = tails_.try_emplace(o);
            if (!inserted) return;
            it->second.area = a;
        }
        held_tail = o;
        if (hooks) hooks->rebase(o);
        AreaAttrs copy = base;
        copy.continued = !(o == 0 || text_[o - 1] == '\n');
        if (copy.shared_para_overrides) {
            copy.para_override_base += static_cast<std::uint64_t>(
                std::lower_bound(newlines_.begin(), newlines_.end(), o) - newlines_.begin());
        }
        ParaPrepIO io;
        io.area_start = o;
        io.area_index = a;
        AreaReflow reflow =
            reflow_area_horizontal(rest, (*frames_)[a], copy, *measure_, hooks, &io, memo_.get());
        const std::uint64_t consumed = std::min<std::uint64_t>(reflow.overflow_offset, rest.size());
        {
            std::lock_guard lock(slot_lock_);
            TailRecord& tail = tails_[o];
            tail.reflow = std::move(reflow);
            tail.fit_low = io.fit_low;
            tail.fit_high = io.fit_high;
            tail.usable = true;
            tail.state = 2;
            slot_wake_.notify_all();
        }
        held_tail = kNone;
        if (consumed == 0) return;
        rest.erase(0, consumed);
        o += consumed;
    }
}

void ParagraphPreparer::settle_after_failure(std::uint64_t held_slot, std::uint64_t held_tail) {
    std::lock_guard lock(slot_lock_);
    if (held_slot != kNone && held_slot < slots_.size()) {
        slots_[held_slot].result.prepared = false;
        slots_[held_slot].state.store(2, std::memory_order_release);
    }
    if (held_tail != kNone) {
        const auto it = tails_.find(held_tail);
        if (it != tails_.end() && it->second.state == 1) {
            it->second.usable = false;
            it->second.state = 2;
        }
    }
    slot_wake_.notify_all();
}

void ParagraphPreparer::work(std::size_t helper, std::uint32_t helper_count,
                             std::uint64_t& held_slot, std::uint64_t& held_tail) {
    const bool segments_allowed = !(helper == 0 && helper_count >= 2);
    std::unique_ptr<RunHooks> hooks;
    if (rich_) {
        hooks = std::make_unique<RunHooks>(text_, run_starts_, *runs_, *measure_, true);
    }
    std::call_once(planning_, [this] {
        try {
            plan_segments();
        } catch (...) {
            segments_.clear();  // no segments rather than a broken plan
        }
    });
    std::size_t no_progress = 0;
    std::vector<AreaMeasurePiece> pieces;
    while (!stopping_.load(std::memory_order_acquire)) {
        if (helper > 0) {
            for (;;) {
                if (stopping_.load(std::memory_order_acquire)) return;
                const std::int32_t running =
                    compositions_in_progress().load(std::memory_order_relaxed);
                if (helper + static_cast<std::size_t>(std::max(running - 1, 0)) < helper_count)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (segments_allowed) {
            const std::uint64_t s = next_segment_.fetch_add(1, std::memory_order_relaxed);
            if (s < segments_.size()) {
                compose_segment(segments_[s], hooks.get(), held_tail);
                continue;
            }
        }
        const std::uint64_t i = next_paragraph_.fetch_add(1, std::memory_order_relaxed);
        if (i >= paragraphs_.size()) return;
        const Paragraph& p = paragraphs_[i];
        if (walk_offset_.load(std::memory_order_relaxed) >= p.end) continue;
        std::int32_t free_state = 0;
        if (!slots_[i].state.compare_exchange_strong(free_state, 1, std::memory_order_acq_rel))
            continue;
        held_slot = i;
        std::size_t shaped = 0;
        if (direct_shaping_ && p.end > prefetched_to_) shaped = shape_paragraph_runs(p);
        if (walk_offset_.load(std::memory_order_relaxed) <= p.start &&
            prepare_paragraph(p, slots_[i].result, hooks.get())) {
            set_slot_state(i, 2);
            held_slot = kNone;
            no_progress = 0;
            continue;
        }
        slots_[i].result.prepared = false;
        set_slot_state(i, 2);
        held_slot = kNone;
        if (p.end <= prefetched_to_) continue;
        pieces.clear();
        collect_requests(p, pieces);
        if (stopping_.load(std::memory_order_acquire)) {
            helper_stop_positions_[helper] = i;
            return;
        }
        if (direct_shaping_) {
            const char* base = text_.data();
            std::erase_if(pieces,
                          [base](const AreaMeasurePiece& piece) {
                              return covered_by_stretch(piece, base);
                          });
        }
        std::size_t answered = 0;
        if (shaping_hooks_) {
            if (!pieces.empty()) answered = (*shaping_hooks_)(pieces);
        } else if (*measure_) {
            for (const AreaMeasurePiece& piece : pieces)
                (void)(*measure_)(std::string(piece.text, piece.length), *piece.font);
        }
        if (direct_shaping_) {
            if (shaped > 0 || answered > 0) no_progress = 0;
            else no_progress += pieces.size() + t_shaped.size();
        } else if (shaping_hooks_) {
            if (answered > 0) no_progress = 0;
            else no_progress += pieces.size();
        }
        if (no_progress > kNoProgressLimit) return;
    }
}

void paragraph_prep_worker(ParagraphPreparer& preparer, std::size_t helper,
                           std::uint32_t helper_count) {
    (void)qv::set_thread_name("com.quorvel.paragraph-prep");
    std::uint64_t held_slot = ParagraphPreparer::kNone;
    std::uint64_t held_tail = ParagraphPreparer::kNone;
    try {
        preparer.work(helper, helper_count, held_slot, held_tail);
    } catch (...) {
        // A helper's failure must not leave the composer waiting on what it held.
        preparer.settle_after_failure(held_slot, held_tail);
    }
    t_shaped.clear();
}

}  // namespace svgscene
