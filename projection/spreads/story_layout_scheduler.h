#pragma once
// Laying every story out before its frames are written: the work item of one story, the pass
// that lays it out (the layout driver, or a stand-in that tests install), the worker-thread
// count and the run of one item. The projector's ensure_text_layouts drives them and commits
// the results in story order.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "idml/model/page_item_model.h"
#include "idml/model/story_frames.h"
#include "text/composer/paragraph_memo.h"
#include "text/layout/layout_sink.h"
#include "text/layout/story_layout.h"
#include "text/shaping/area_font.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

// Lays one story out; called on the scheduling thread or a worker.
using StoryLayoutPass = std::function<StoryLayout(DocModel& model, const StoryModel& story,
                                                  const svgscene::AreaMeasureFn& measure,
                                                  bool use_style_memo, const LayoutSink* hooks)>;

// The pass the projector uses unless one is installed in its place.
[[nodiscard]] StoryLayoutPass driver_layout_pass();

// The thread of a story as last read for its layout key.
struct StoryThreadEntry {
    std::uint64_t revision = 0;  // the model's revision when the thread was read
    StoryFrames thread;
    std::uint64_t fold = 0;  // the chain digest of that thread
};

// What mixes into a layout key made with estimated widths, so that such a layout is never
// taken for one made with a real measure.
inline constexpr std::uint64_t kEstimateKeyMix = 0x9E3779B97F4A7C15ull;
[[nodiscard]] inline std::uint64_t story_cache_key(std::uint64_t key, bool estimated) {
    return estimated ? key ^ kEstimateKeyMix : key;
}

// One story of a scheduling run. Kept in a vector that is not resized once workers start; a
// worker writes only its own item, and `done` only under the scheduler's mutex.
struct StoryLayoutWork {
    StoryModel story;
    std::string self;
    LayoutSink hooks;
    bool has_hooks = false;
    std::uint64_t key = 0;
    std::uint64_t context_key = 0;
    std::uint64_t cache_key = 0;
    bool needs_layout = false;
    StoryLayout layout;
    double elapsed_ms = 0;
    std::exception_ptr error;
    bool done = false;
    bool provisional = false;
    bool key_pending = false;
    std::shared_ptr<StyleMemo> style_memo;
    std::shared_ptr<svgscene::AreaParaMemo> para_memo;
};

// Workers of one run: OVRA_STORY_LAYOUT_THREADS read as a decimal integer, at least 1 (text
// that does not parse counts as 0); without it the hardware threads, clamped to 1..4. Read
// afresh on every call.
[[nodiscard]] unsigned story_layout_thread_count();
// The same rule for a given value (null: the variable is not set).
[[nodiscard]] unsigned story_layout_thread_count_from(const char* value, unsigned hardware_threads);

// Lays the item's story out with fresh memos, catching what the pass throws into `error`.
void run_story_layout_work(DocModel& model, StoryLayoutWork& work, const svgscene::AreaMeasureFn& measure,
                           const StoryLayoutPass& pass, bool para_memo_enabled);

}  // namespace idml::proxy
