#pragma once
// A process-wide slot holding one installed function object of the composer (hyphenation,
// word breaks, font metrics, prefetching measure, alternative area engine). Start-up installs;
// composing threads read, many times per paragraph. An installation swaps an atomic pointer to
// a new immutable function object; the objects it replaces are kept for the slot's life, so a
// reader on another thread may go on calling the one it took while a late installation
// replaces it. Reading is one atomic load.

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace svgscene {

template <typename Fn>
class ProcessSlot {
public:
    // Replaces the held function; an empty function empties the slot.
    void install(Fn fn) {
        const Fn* next = nullptr;
        std::lock_guard lock(mutex_);
        if (fn) {
            kept_.push_back(std::make_unique<const Fn>(std::move(fn)));
            next = kept_.back().get();
        }
        held_.store(next, std::memory_order_release);
    }
    // The held function, or null when the slot is empty. Valid for the slot's life.
    [[nodiscard]] const Fn* get() const { return held_.load(std::memory_order_acquire); }

private:
    std::atomic<const Fn*> held_{nullptr};
    std::mutex mutex_;                             // guards `kept_`
    std::vector<std::unique_ptr<const Fn>> kept_;  // every function ever installed
};

}  // namespace svgscene
