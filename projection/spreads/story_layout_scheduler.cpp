// The story-layout run of the projector: which stories need a new layout, the worker threads
// that lay them out, and the commit of every result in story order on the projecting thread.
#include "projection/spreads/story_layout_scheduler.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/thread_name.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/node.h"
#include "text/layout/story_layout_driver.h"
#include "text/story/story_chain_digest.h"
#include "text/story/width_estimate.h"

namespace idml::proxy {

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Frames reported to the progress hook; guarded by its own mutex because the driver reports
// frames from worker threads.
class ProgressReport {
public:
    ProgressReport(DocModel& model, std::function<void(std::uint64_t, std::uint64_t)> hook)
        : hook_(std::move(hook)) {
        if (!hook_) return;
        for (const TextFrameModel& frame : model.text_frames()) all_.insert(frame.attr("Self"));
        hook_(0, all_.size());
    }
    [[nodiscard]] bool active() const { return static_cast<bool>(hook_); }
    void frame(const std::string& self) {
        if (!hook_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!all_.count(self) || !reported_.insert(self).second) return;
        hook_(reported_.size(), all_.size());
    }
    void finish() {
        if (!hook_) return;
        std::lock_guard<std::mutex> lock(mutex_);
        hook_(all_.size(), all_.size());
    }

private:
    std::function<void(std::uint64_t, std::uint64_t)> hook_;
    std::mutex mutex_;
    std::set<std::string> all_;
    std::set<std::string> reported_;
};

// The workers of one run and what they share. Joined on every way out of the run, so that no
// worker outlives the work list it reads.
class WorkerPool {
public:
    WorkerPool(DocModel& model, std::vector<StoryLayoutWork>& work, const std::vector<std::size_t>& needs,
               const svgscene::AreaMeasureFn& measure, const StoryLayoutPass& pass, bool para_memo)
        : model_(model), work_(work), needs_(needs), measure_(measure), pass_(pass), para_memo_(para_memo) {}
    ~WorkerPool() { stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts n workers; a thread that cannot start throws std::system_error, and the
    // destructor stops the ones already running.
    void start(unsigned n) {
        threads_.reserve(n);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { run(); });
    }
    void wait_for(const StoryLayoutWork& item) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return item.done; });
    }
    void stop() {
        stopping_.exchange(true);
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        threads_.clear();
    }

private:
    void run() {
        qv::set_thread_name("com.quorvel.story-layout");
        for (;;) {
            const std::size_t k = next_.fetch_add(1);
            if (k >= needs_.size() || stopping_.load()) return;
            StoryLayoutWork& item = work_[needs_[k]];
            run_story_layout_work(model_, item, measure_, pass_, para_memo_);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                item.done = true;
                ++completed_;
            }
            done_.notify_all();
        }
    }

    DocModel& model_;
    std::vector<StoryLayoutWork>& work_;
    const std::vector<std::size_t>& needs_;
    const svgscene::AreaMeasureFn& measure_;
    const StoryLayoutPass& pass_;
    const bool para_memo_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    std::size_t completed_ = 0;
    std::vector<std::thread> threads_;
};

bool holds_link_source(const svgscene::Node& root) {
    std::vector<const svgscene::Node*> stack = {&root};
    while (!stack.empty()) {
        const svgscene::Node* node = stack.back();
        stack.pop_back();
        if (node->is_element()) {
            const std::string_view name = svgscene::local_name(node->name);
            if (name == "CrossReferenceSource" || name == "HyperlinkTextSource") return true;
        }
        for (const svgscene::Node& child : node->children) stack.push_back(&child);
    }
    return false;
}

}  // namespace

StoryLayoutPass driver_layout_pass() {
    return [](DocModel& model, const StoryModel& story, const svgscene::AreaMeasureFn& measure, bool use_style_memo,
              const LayoutSink* hooks) { return layout_story(model, story, measure, use_style_memo, hooks); };
}

unsigned story_layout_thread_count_from(const char* value, unsigned hardware_threads) {
    if (!value) return std::clamp(hardware_threads, 1u, 4u);
    long long n = 0;
    const char* end = value + std::strlen(value);
    const auto parsed = std::from_chars(value, end, n);
    if (parsed.ec != std::errc()) n = 0;
    return n < 1 ? 1u : static_cast<unsigned>(std::min<long long>(n, 1 << 16));
}

unsigned story_layout_thread_count() {
    return story_layout_thread_count_from(std::getenv("OVRA_STORY_LAYOUT_THREADS"),
                                          std::thread::hardware_concurrency());
}

void run_story_layout_work(DocModel& model, StoryLayoutWork& work, const svgscene::AreaMeasureFn& measure,
                           const StoryLayoutPass& pass, bool para_memo_enabled) {
    const Clock::time_point start = Clock::now();
    // Every full layout starts from fresh memos; the projector keeps them for later passes.
    work.style_memo = std::make_shared<StyleMemo>();
    if (para_memo_enabled) work.para_memo = std::make_shared<svgscene::AreaParaMemo>();
    {
        DesignatedMemoSwap memo(work.style_memo.get());
        try {
            work.layout = pass(model, work.story, measure, true, work.has_hooks ? &work.hooks : nullptr);
        } catch (...) {
            work.error = std::current_exception();
        }
    }
    work.elapsed_ms = milliseconds_since(start);
}

std::set<std::string> ProxyProjector::focus_stories(DocModel& model) {
    std::set<std::string> stories;
    if (options_.single_spread_self.empty()) return stories;
    std::set<std::string> focus = {options_.single_spread_self};
    for (const MasterApplicationEntry& entry : master_applications)
        for (const MasterLevel& level : entry.application.levels) focus.insert(level.master);
    for (const std::string& self : focus) {
        const PageItemModel item = model.item_by_self(self);
        if (!item.resolves()) continue;
        std::vector<PageItemModel> pending = item.child_items();
        while (!pending.empty()) {
            const PageItemModel child = pending.back();
            pending.pop_back();
            if (child.element_name() == "TextFrame") {
                const std::string story = child.attr("ParentStory");
                if (!story.empty() && story != "n") stories.insert(story);
            }
            for (const PageItemModel& grandchild : child.child_items()) pending.push_back(grandchild);
        }
    }
    // Cross-references and link sources look at other stories' layouts: lay everything out.
    for (const std::string& self : stories) {
        const StoryModel story = model.story_by_self(self);
        const svgscene::Node* node = story.node();
        if (node && holds_link_source(*node)) return {};
    }
    // An empty set would mean "no focus": keep the mode with a Self no story has.
    if (stories.empty()) stories.insert(std::string());
    return stories;
}

void ProxyProjector::ensure_text_layouts(DocModel& model) {
    if (layouts_ensured_) return;
    layouts_ensured_ = true;
    frame_stories.clear();
    const Clock::time_point start = Clock::now();
    const bool estimated = !measure;
    const svgscene::AreaMeasureFn run_measure = area_measure();
    stats_.estimate_measure = estimated;
    const std::set<std::string> focus = focus_stories(model);
    const bool focused = !focus.empty();
    const std::vector<StoryModel> stories = model.stories();
    ProgressReport progress(model, progress_hook);

    auto compute_key = [&](StoryLayoutWork& item) {
        StoryThreadEntry entry;
        entry.revision = model.step_revision;
        entry.thread = StoryFrames::of_story(item.story);
        entry.fold = model.story_chain_digest(entry.thread);
        const StoryLayoutKey key = story_layout_key(model, item.story, &entry.thread, entry.fold);
        item.key = key.primary;
        item.context_key = key.secondary;
        item.cache_key = story_cache_key(item.key, estimated);
        item.key_pending = false;
        thread_geometry.insert_or_assign(item.self, std::move(entry));
    };

    std::vector<StoryLayoutWork> work;
    work.reserve(stories.size());
    std::vector<std::size_t> needs;
    for (const StoryModel& story : stories) {
        const std::string self = story.attr("Self");
        if (self.empty() || (focused && !focus.count(self))) continue;
        StoryLayoutWork& item = work.emplace_back();
        item.story = story;
        item.self = self;
        if (progress.active()) {
            item.hooks.frame_done = [&progress](const std::string& frame) { progress.frame(frame); };
            item.has_hooks = true;
        }
        if (!committed_layouts.count(self)) {
            item.needs_layout = true;
            item.key_pending = true;
        } else {
            compute_key(item);
            const auto known = layout_keys.find(self);
            item.needs_layout = known == layout_keys.end() || known->second != item.cache_key;
        }
        if (item.needs_layout) needs.push_back(work.size() - 1);
    }

    const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(needs.size(), story_layout_thread_count()));
    const bool threaded = workers >= 2;
    WorkerPool pool(model, work, needs, run_measure, story_layout_pass, para_memo_enabled);
    if (threaded) {
        // Workers only read the model: everything it builds lazily is built now.
        model.warm_caches();
        pool.start(workers);
    }

    std::set<std::string> committed;
    for (StoryLayoutWork& item : work) {
        if (committed.count(item.self)) continue;
        if (item.key_pending) compute_key(item);
        const StoryLayout* layout = nullptr;
        if (!item.needs_layout) {
            ++stats_.reused;
            layout = &committed_layouts[item.self];
        } else {
            if (threaded)
                pool.wait_for(item);
            else
                run_story_layout_work(model, item, run_measure, story_layout_pass, para_memo_enabled);
            if (item.error) std::rethrow_exception(item.error);
            if (item.elapsed_ms > stats_.slowest_ms) {
                stats_.slowest_ms = item.elapsed_ms;
                stats_.slowest_story = item.self;
            }
            if (!item.layout.composed) {
                committed_layouts.erase(item.self);
                layout_keys.erase(item.self);
                context_keys.erase(item.self);
                thread_geometry.erase(item.self);
                continue;
            }
            if (!item.layout.complete)
                throw std::logic_error("ensure_text_layouts: an incomplete story layout for " + item.self);
            layout_stamps[item.self] = ++stamp_counter;
            StoryLayout& stored = committed_layouts[item.self];
            stored = std::move(item.layout);
            layout = &stored;
            layout_keys[item.self] = item.cache_key;
            if (item.style_memo) style_memos[item.self] = item.style_memo;
            if (item.para_memo)
                para_memos[item.self] = item.para_memo;
            else
                para_memos.erase(item.self);
        }
        context_keys[item.self] = item.context_key;
        committed.insert(item.self);
        ++stats_.stories;
        if (layout->overset) ++stats_.overset;
        model.record_story_overset(item.self, layout->overset, overset_length(*layout));
        for (const FrameLayout& frame : layout->frames) {
            frame_stories[frame.frame_self] = item.self;
            progress.frame(frame.frame_self);
        }
    }
    progress.finish();
    if (!focused) {
        for (auto it = committed_layouts.begin(); it != committed_layouts.end();) {
            if (committed.count(it->first)) {
                ++it;
                continue;
            }
            layout_keys.erase(it->first);
            context_keys.erase(it->first);
            thread_geometry.erase(it->first);
            style_memos.erase(it->first);
            para_memos.erase(it->first);
            it = committed_layouts.erase(it);
        }
    }
    pool.stop();
    stats_.text_layout_ms += milliseconds_since(start);
}

const StoryLayout* ProxyProjector::story_layout(const std::string& story_self) const {
    if (parent_projector) {
        if (const StoryLayout* found = parent_projector->story_layout(story_self)) return found;
    }
    const auto it = committed_layouts.find(story_self);
    if (it == committed_layouts.end() || !it->second.complete) return nullptr;
    return &it->second;
}

void ProxyProjector::set_story_layout(StoryLayout layout) {
    const std::string self = layout.story_self;
    for (const FrameLayout& frame : layout.frames) frame_stories[frame.frame_self] = self;
    layout_stamps[self] = ++stamp_counter;
    committed_layouts[self] = std::move(layout);
}

const AnchoredPlacement* ProxyProjector::anchored_placement(const std::string& self) const {
    if (self.empty()) return nullptr;
    for (const auto& [story, layout] : committed_layouts)
        for (const AnchoredPlacement& placement : layout.anchored)
            if (placement.anchor_id == self) return &placement;
    return nullptr;
}

std::string ProxyProjector::story_of_anchored_object(const std::string& self) const {
    if (self.empty()) return {};
    for (const auto& [story, layout] : committed_layouts)
        for (const AnchoredPlacement& placement : layout.anchored)
            if (placement.anchor_id == self) return story;
    return {};
}

svgscene::AreaMeasureFn ProxyProjector::area_measure() const {
    return measure ? measure : estimate_area_measure();
}

void ProxyProjector::set_area_measure(svgscene::AreaMeasureFn function) {
    measure = std::move(function);
    cancel_story_tails();
    para_memos.clear();
    committed_layouts.clear();
    layout_keys.clear();
    context_keys.clear();
    thread_geometry.clear();
    frame_stories.clear();
    text_path_layouts.clear();
    layouts_ensured_ = false;
}

}  // namespace idml::proxy
