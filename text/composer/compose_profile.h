#pragma once
// The per-paragraph compose profile (OVRA_COMPOSE_PROFILE): what one paragraph cost, written as
// one "compose-profile:" line on standard error, and the cache counters a composition keeps while
// profiling. Owned by one composition and fed only by the thread composing it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace svgscene {

// What widths are being measured for: the piece sums, the total-fit search, or neither (greedy
// fit tests), so that width counts and times land in the right fields.
enum class ProfilePhase { none, pieces, search };

struct ComposeProfile {
    ProfilePhase phase = ProfilePhase::none;
    std::uint64_t range_cache_hits = 0;
    std::uint64_t range_cache_misses = 0;
    double range_measure_ms = 0;   // spent measuring cache misses
    double exact_measure_ms = 0;   // spent in exact candidate widths
    // The total-fit breaker's work.
    std::uint64_t breaker_node_visits = 0;
    std::uint64_t breaker_largest_active = 0;
    double breaker_search_ms = 0;
    double breaker_backtrack_ms = 0;

    // One paragraph, in the order of its profile line (with the breaker's work above).
    std::size_t at = 0;            // the area text's base offset in the story
    std::size_t start = 0, end = 0;
    bool cont = false;             // first paragraph of a continued area
    bool helper = false;           // composed for the paragraph preparer
    int asked = 0;                 // set with the paragraph composer
    int composed = 0;              // the total-fit breaker produced its lines
    int declined = 0;              // 0 or the breaker's decline reason
    std::size_t bytes = 0, words = 0, cands = 0, lines = 0, placed = 0;
    std::size_t nodes = 0, widths = 0;
    std::size_t widths_prep = 0, widths_search = 0, hits = 0;
    double tok_ms = 0, cands_ms = 0, pieces_ms = 0, counts_ms = 0, search_w_ms = 0,
           publish_ms = 0, greedy_ms = 0;
};

// Sets the profile's phase for its life and restores the one before; nothing without a profile.
class ProfilePhaseScope {
public:
    ProfilePhaseScope(ComposeProfile* profile, ProfilePhase phase)
        : profile_(profile), before_(profile ? profile->phase : ProfilePhase::none) {
        if (profile_) profile_->phase = phase;
    }
    ~ProfilePhaseScope() {
        if (profile_) profile_->phase = before_;
    }
    ProfilePhaseScope(const ProfilePhaseScope&) = delete;
    ProfilePhaseScope& operator=(const ProfilePhaseScope&) = delete;

private:
    ComposeProfile* profile_;
    ProfilePhase before_;
};

// Sets `into`'s per-paragraph breaking costs (counts, phase timings, the breaker's work) to what
// a composition's running profile gained from `before` to `after`; the largest active set is
// `after`'s.
void take_breaking_cost(ComposeProfile& into, const ComposeProfile& after,
                        const ComposeProfile& before);

// Whether profile lines are written (OVRA_COMPOSE_PROFILE beginning with "1").
[[nodiscard]] bool compose_profile_active();
// The profile line of one paragraph, with its line feed.
[[nodiscard]] std::string compose_profile_line(const ComposeProfile& profile);
// Writes the line to standard error when profiling.
void compose_profile_log(const ComposeProfile& profile);

// Milliseconds from `since` to now on the steady clock.
[[nodiscard]] inline double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return static_cast<double>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now() - since)
                   .count()) /
           1'000'000.0;
}

}  // namespace svgscene
