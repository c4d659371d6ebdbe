#pragma once
// The paragraph preparer: helper jobs on the process-wide preparation pool that work ahead of a
// long run-list composition. They break single paragraphs for the composer's current area,
// compose whole areas that must begin after a forced break, and warm the measuring caches for
// text the composer will reach. The composer takes a prepared result only when it is valid for
// the area at hand, so its lines never depend on the helpers or their timing.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/composer_slots.h"
#include "text/composer/paragraph_memo.h"
#include "text/composer/prepared_paragraph.h"

namespace svgscene {

struct ParaPrepIO;
class RunHooks;

class ParagraphPreparer {
public:
    static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

    // One paragraph of the text: [start, end) with end at its "\n" or the text end.
    struct Paragraph {
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        std::uint64_t index = 0;  // counted from the text start
    };
    // Hand-over state of one paragraph: 0 free, 1 being composed (by a helper or by the
    // composer that claimed it), 2 done (valid when the result is prepared), 3 passed over.
    struct ParagraphSlot {
        std::atomic<std::int32_t> state{0};
        PreparedParagraph result;
        std::uint64_t index = 0;
    };
    // An area composed ahead at a forced break: 1 being composed, 2 done, 3 taken.
    struct TailRecord {
        std::int32_t state = 1;
        std::size_t area = 0;
        bool usable = false;  // false when its composition failed
        AreaReflow reflow;
        double fit_low = -std::numeric_limits<double>::infinity();
        double fit_high = std::numeric_limits<double>::infinity();
    };
    struct Segment {
        std::uint64_t start = 0;
        std::uint64_t end = 0;
    };

    // Builds the preparer and starts up to `helper_count` helper jobs, as many as the process
    // has left of its compose helper count. `runs`, `measure`, `frames` and `attrs` are the
    // caller's and must stay alive and unchanged until stop() has returned.
    ParagraphPreparer(std::string text, std::vector<std::uint64_t> run_starts,
                      const std::vector<AreaRun>& runs, bool rich, const AreaMeasureFn& measure,
                      const std::vector<AreaFrame>& frames, const std::vector<AreaAttrs>& attrs,
                      std::uint64_t start_offset, std::size_t first_area,
                      std::uint32_t helper_count, std::shared_ptr<AreaParaMemo> memo);
    // Stops the helpers first.
    virtual ~ParagraphPreparer();
    ParagraphPreparer(const ParagraphPreparer&) = delete;
    ParagraphPreparer& operator=(const ParagraphPreparer&) = delete;

    // The paragraph [begin, end) prepared for an area that composes like `area_index`, or null.
    // With `claim`, a paragraph no helper has begun is handed to the caller (*claim points at
    // the record to fill and hand back through publish_prepared); without, it is passed over.
    // Waits while a helper is composing the paragraph.
    [[nodiscard]] virtual const PreparedParagraph* take_prepared(std::uint64_t begin,
                                                                 std::uint64_t end,
                                                                 std::size_t area_index,
                                                                 PreparedParagraph** claim);
    // The claimed record is filled: its paragraph is done and waiters wake.
    virtual void publish_prepared(PreparedParagraph& record);

    // The area composed ahead at story offset `offset`, when it serves area `area_index`: copied
    // to `out`, true. Waits while a helper is composing it.
    bool take_prepared_area(std::uint64_t offset, std::size_t area_index, AreaReflow& out);

    // Tells the helpers where the composer is (read by them as a hint).
    void set_walk_position(std::uint64_t offset, std::size_t area);

    // Stops the helpers, waits for every submitted job, gives the reserved helpers back and
    // records how far the caches were warmed. Safe to call more than once.
    void stop();

    // Helper jobs the pool accepted (0 after stop()).
    [[nodiscard]] std::uint32_t helpers_started() const;
    // Built over these very objects and an equal text.
    [[nodiscard]] bool serves(const std::vector<AreaRun>& runs, const std::vector<AreaFrame>& frames,
                              const std::vector<AreaAttrs>& attrs, const AreaMeasureFn& measure,
                              const std::string& text) const;

    [[nodiscard]] const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    [[nodiscard]] std::uint64_t prefetched_to() const { return prefetched_to_; }
    [[nodiscard]] const std::vector<Segment>& segments() const { return segments_; }

    // The forced-break segments, longest first. Planned once by the first helper to start; read
    // them only after stop().
    void plan_segments();
    // The measurements the composer will ask for paragraph `p`, as pieces.
    void collect_requests(const Paragraph& p, std::vector<AreaMeasurePiece>& out) const;

protected:
    // A preparer over nothing, with no helpers: the base of stand-ins that answer the two
    // take-over operations themselves.
    ParagraphPreparer();

private:
    friend void paragraph_prep_worker(ParagraphPreparer& preparer, std::size_t helper,
                                      std::uint32_t helper_count);

    void start_helpers(std::uint32_t reserved);
    void set_slot_state(std::size_t slot, std::int32_t state);
    bool prepare_paragraph(const Paragraph& p, PreparedParagraph& result, RunHooks* hooks);
    void compose_segment(const Segment& segment, RunHooks* hooks, std::uint64_t& held_tail);
    [[nodiscard]] bool areas_compatible(std::size_t a, std::size_t b);
    std::size_t shape_paragraph_runs(const Paragraph& p) const;
    void worker(std::size_t helper, std::uint32_t helper_count);
    void work(std::size_t helper, std::uint32_t helper_count, std::uint64_t& held_slot,
              std::uint64_t& held_tail);
    void settle_after_failure(std::uint64_t held_slot, std::uint64_t held_tail);

    std::string text_;
    std::vector<std::uint64_t> run_starts_;
    const std::vector<AreaRun>* runs_;
    bool rich_;
    const AreaMeasureFn* measure_;
    const std::vector<AreaFrame>* frames_;
    const std::vector<AreaAttrs>* attrs_;
    const AreaAttrs* first_attrs_;
    const AreaPrefetchFn* shaping_hooks_ = nullptr;
    const AreaSegmentFn* direct_shaping_ = nullptr;
    std::shared_ptr<AreaParaMemo> memo_;
    std::vector<Paragraph> paragraphs_;
    std::vector<std::uint64_t> newlines_;
    std::uint64_t start_offset_;
    std::vector<Segment> segments_;
    std::vector<ParagraphSlot> slots_;
    std::map<std::uint64_t, TailRecord> tails_;
    std::uint64_t prefetched_to_;

    std::mutex slot_lock_;  // guards slot changes to done, tails and their records
    std::condition_variable slot_wake_;
    std::mutex compat_lock_;
    std::size_t compat_a_ = kNone, compat_b_ = kNone;
    bool compat_answer_ = false;

    std::atomic<std::uint64_t> next_paragraph_{0};
    std::atomic<std::uint64_t> next_segment_{0};
    // Where the composer is: hints, relaxed.
    std::atomic<std::uint64_t> walk_offset_{0};
    std::atomic<std::uint64_t> walk_area_{0};
    std::atomic<bool> stopping_{false};  // release by stop(), acquire by the helpers
    std::vector<std::uint64_t> helper_stop_positions_;
    std::atomic<std::uint32_t> helpers_started_{0};
    std::uint32_t helpers_reserved_ = 0;

    std::mutex helpers_lock_;  // guards helpers_pending_
    std::condition_variable helpers_wake_;
    std::uint32_t helpers_pending_ = 0;
    std::once_flag planning_;
};

// The body of one helper job: helper `helper` of `helper_count`. Never throws: a failure ends
// the job with the paragraph or area it held marked done without a result.
void paragraph_prep_worker(ParagraphPreparer& preparer, std::size_t helper,
                           std::uint32_t helper_count);

// Holds the preparer of a run list between compositions, so that a composition paused by its
// stop hook and continued later finds its helpers still running. Whoever keeps a session keeps
// the runs, frames, attributes and measure of that composition alive and unchanged until the
// session's preparer has been stopped (or the session dropped).
struct AreaRunsSession {
    std::shared_ptr<ParagraphPreparer> preparer;
};

// The text at which preparation starts: 65,536 bytes or more of remaining text.
inline constexpr std::size_t kMinParallelTextBytes = 65536;

}  // namespace svgscene
