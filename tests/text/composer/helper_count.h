#pragma once
// Sets the process's compose helper count for a scope and puts the earlier count back; and the
// comparison of two run-list compositions that helpers must not change.

#include <cstdint>

#include "text/composer/area_types.h"
#include "text/composer/compose_helpers.h"

namespace qv::test {

class HelperCount {
public:
    explicit HelperCount(std::uint32_t n) : before_(svgscene::compose_helper_count()) {
        svgscene::set_compose_helper_count(n);
    }
    ~HelperCount() { svgscene::set_compose_helper_count(before_); }
    HelperCount(const HelperCount&) = delete;
    HelperCount& operator=(const HelperCount&) = delete;

private:
    std::uint32_t before_;
};

// Member-wise equal, but for what breaking cost (piece-cache answers, breaker nodes and the
// largest active set): a paragraph taken over from a helper or the memo costs the walk nothing.
inline bool same_layout(svgscene::AreaRunsReflow a, svgscene::AreaRunsReflow b) {
    for (auto* r : {&a, &b}) {
        for (auto& area : r->areas) {
            auto& c = area.reflow.counters;
            c.piece_cache_hits = c.piece_cache_misses = 0;
            c.breaker_nodes = c.breaker_largest_active = 0;
        }
    }
    return a == b;
}

}  // namespace qv::test
