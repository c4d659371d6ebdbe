#pragma once
// The style hooks of a run list: the per-range answers about rich text (range widths run by run,
// largest size, fonts at offsets, plain ranges, run keys) that the area composers ask while they
// compose the run list's areas, with a cache of range widths and shaped stretches (a run's text
// shaped once, its sub-ranges read from it). One set of hooks belongs to one composition (or one
// helper job) and is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/fnv_hash.h"

namespace svgscene {

class RunHooks : public AreaStyleHooks {
public:
    // Text, run starts (one per run plus the text length), runs and measure are borrowed for the
    // hooks' life. With `rich` the hook functions are installed and the direct-shaping provider
    // behind `measure` is taken; without it they stay empty.
    RunHooks(const std::string& text, const std::vector<std::size_t>& run_starts,
             const std::vector<AreaRun>& runs, const AreaMeasureFn& measure, bool rich);
    RunHooks(const RunHooks&) = delete;
    RunHooks& operator=(const RunHooks&) = delete;

    // Before composing from story offset `offset`: forget stretches and run lookups before it.
    void rebase(std::uint64_t offset);

    // Width of the joined text [start, end), each piece in its own run's font.
    [[nodiscard]] double range_width(std::size_t start, std::size_t end, const AreaFont& font);
    // The run holding `offset`; the last run when none does (0 without runs).
    [[nodiscard]] std::size_t run_index_of(std::size_t offset) const;
    // The width of [start, end) inside run `run` read from its shaped stretch.
    bool stretch_width(std::size_t run, std::size_t start, std::size_t end, double& out);
    // The same, compared with a plain measurement under OVRA_SHAPE_VERIFY ("shape-verify:").
    bool stretch_width_checked(std::size_t run, std::size_t start, std::size_t end, double& out);

    // Cache trimming as the composition moves forward.
    void drop_widths_before(std::size_t offset);
    void drop_stretches_ending_by(std::size_t offset);

    [[nodiscard]] bool direct_shaping() const { return segment_ != nullptr; }
    [[nodiscard]] std::size_t cached_widths() const { return width_cache_.size(); }
    [[nodiscard]] std::size_t stretch_count() const { return stretches_.size(); }

    // Where verification lines go (standard error by default).
    std::function<void(const std::string&)> log;

private:
    struct Stretch {
        std::size_t start = 0;
        std::size_t end = 0;
        std::shared_ptr<const AreaShapedText> shaped;
    };
    struct RangeKeyHash {
        std::size_t operator()(const std::pair<std::size_t, std::size_t>& k) const {
            return static_cast<std::size_t>(fnv1a64_word(k.first) ^ (fnv1a64_word(k.second) << 1));
        }
    };

    [[nodiscard]] double plain_piece_width(std::size_t run, std::size_t start, std::size_t end);

    const std::string* text_;
    const std::vector<std::size_t>* run_starts_;
    const std::vector<AreaRun>* runs_;
    const AreaMeasureFn* measure_;
    const AreaSegmentFn* segment_ = nullptr;
    mutable std::unordered_map<std::size_t, std::size_t> run_lookup_;
    std::unordered_map<std::pair<std::size_t, std::size_t>, double, RangeKeyHash> width_cache_;
    std::map<std::size_t, Stretch> stretches_;
    std::map<std::size_t, Stretch>::iterator cursor_;
    bool cursor_valid_ = false;
};

// A run allows a shaped stretch: no inline object, no lead-in adjustment, no annotation.
[[nodiscard]] bool run_allows_stretch(const AreaRun& run);

}  // namespace svgscene
