#pragma once
// A process-wide slot holding one installed function object of the composer (hyphenation,
// word breaks, font metrics, prefetching measure, alternative area engine). Start-up installs;
// composing threads read. An installation swaps an atomic shared pointer, so a reader on another
// thread keeps the function it took even while a late installation replaces it.

#include <atomic>
#include <memory>
#include <utility>

namespace svgscene {

template <typename Fn>
class ProcessSlot {
public:
    // Replaces the held function; an empty function empties the slot.
    void install(Fn fn) {
        held_.store(fn ? std::make_shared<const Fn>(std::move(fn)) : nullptr,
                     std::memory_order_release);
    }
    // The held function, or null when the slot is empty.
    [[nodiscard]] std::shared_ptr<const Fn> get() const {
        return held_.load(std::memory_order_acquire);
    }

private:
    std::atomic<std::shared_ptr<const Fn>> held_;
};

}  // namespace svgscene
