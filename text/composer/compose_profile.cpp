#include "text/composer/compose_profile.h"

#include <cstdio>

#include "text/composer/composer_switches.h"

namespace svgscene {

void take_breaking_cost(ComposeProfile& into, const ComposeProfile& after,
                        const ComposeProfile& before) {
    for (const auto field : {&ComposeProfile::cands, &ComposeProfile::widths_prep,
                             &ComposeProfile::widths_search, &ComposeProfile::hits})
        into.*field = after.*field - before.*field;
    for (const auto field :
         {&ComposeProfile::breaker_search_ms, &ComposeProfile::breaker_backtrack_ms,
          &ComposeProfile::cands_ms, &ComposeProfile::pieces_ms, &ComposeProfile::counts_ms,
          &ComposeProfile::search_w_ms, &ComposeProfile::publish_ms, &ComposeProfile::greedy_ms})
        into.*field = after.*field - before.*field;
    into.breaker_node_visits = after.breaker_node_visits - before.breaker_node_visits;
    into.breaker_largest_active = after.breaker_largest_active;
}

bool compose_profile_active() { return compose_profile_enabled(); }

std::string compose_profile_line(const ComposeProfile& p) {
    char buf[768];
    const int n = std::snprintf(
        buf, sizeof buf,
        "compose-profile: at %zu+%zu..%zu%s%s asked %d composed %d declined %d bytes %zu words "
        "%zu cands %zu lines %zu placed %zu nodes %zu width %zu visits %zu activeMax %zu W prep "
        "%zu search %zu hits %zu ms tok %.3f cands %.3f pieces %.3f counts %.3f search %.3f (W "
        "%.3f) back %.3f publish %.3f greedy %.3f\n",
        p.at, p.start, p.end, p.cont ? " cont" : "", p.helper ? " helper" : "", p.asked,
        p.composed, p.declined, p.bytes, p.words, p.cands, p.lines, p.placed, p.nodes, p.widths,
        static_cast<std::size_t>(p.breaker_node_visits),
        static_cast<std::size_t>(p.breaker_largest_active), p.widths_prep, p.widths_search, p.hits, p.tok_ms, p.cands_ms,
        p.pieces_ms, p.counts_ms, p.breaker_search_ms, p.search_w_ms, p.breaker_backtrack_ms, p.publish_ms,
        p.greedy_ms);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n)
                                                                     : sizeof buf - 1);
}

void compose_profile_log(const ComposeProfile& profile) {
    if (!compose_profile_active()) return;
    const std::string line = compose_profile_line(profile);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace svgscene
