// The total-fit breaker over a paragraph's break candidates.
#include "text/composer/total_fit_breaker.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

namespace svgscene {
namespace {

struct Node {
    std::ptrdiff_t candidate = -1;
    std::size_t position = 0;
    std::size_t lines = 0;
    int fitness = 1;
    std::int32_t consecutive_flagged = 0;
    double total = 0;
    double ratio = 0;
    std::ptrdiff_t previous = -1;  // index into the node arena
};

struct Proposal {
    bool present = false;
    double total = 0;
    double ratio = 0;
    std::int32_t consecutive_flagged = 0;
    std::ptrdiff_t previous = -1;
    std::size_t lines = 0;
};

}  // namespace

LineJudgement judge_line(const ComposerSetup& s, double u, double w, std::size_t spaces,
                         std::size_t chars, bool exempt) {
    LineJudgement out;
    if (!s.justified) {
        const double t = s.hyphen_zone > 0 ? s.hyphen_zone : u / 4;
        out.feasible = w <= u + 1e-6;
        double r = t != 0 ? (u - w) / t : 0;
        if (exempt || r < 0 || !std::isfinite(r)) r = 0;
        out.ratio = r;
        return out;
    }
    const double sp = s.space_width > 0 ? s.space_width : 0;
    const double n = static_cast<double>(spaces);
    const double k = static_cast<double>(chars);
    const double z = s.size;
    const double shrink = (s.word_spacing_min / 100 - 1) * n * sp;
    const double desired = (s.word_spacing_desired / 100 - 1) * n * sp;
    const double stretch = (s.word_spacing_max / 100 - 1) * n * sp;
    double L = s.glyph_scaling_min / 100 * (w + shrink + k * z * s.letter_spacing_min / 100);
    const double M =
        s.glyph_scaling_desired / 100 * (w + desired + k * z * s.letter_spacing_desired / 100);
    L = std::min(L, M);
    if (exempt) {
        out.feasible = L <= u + 1e-6;
        out.ratio = 0;
        return out;
    }
    double r = 0;
    if (u >= M) {
        const double J =
            std::max(M, s.glyph_scaling_max / 100 * (k * z * s.letter_spacing_max / 100 + w + stretch)) -
            M;
        if (J > 0) {
            r = (u - M) / J;
        } else {
            r = u > M ? 2.0 : 0.0;
        }
    } else {
        r = M - L > 0 ? (u - M) / (M - L) : -2.0;
    }
    out.ratio = r;
    out.feasible = r >= -1.000000001 && r <= 1.000000001;
    return out;
}

int fitness_class(double r) {
    if (r < -0.5) return 0;
    if (r <= 0.5) return 1;
    if (r <= 1) return 2;
    return 3;
}

double line_demerits(const ComposerSetup& s, double r, bool flagged,
                     std::int32_t consecutive_before, int previous_class) {
    double b = 100.0 * std::pow(std::fabs(r), 3);
    if (!s.justified && s.balance_ragged) b *= 20;
    double d = (b + 10) * (b + 10);
    if (flagged) {
        d += 2500;
        if (consecutive_before > 0) d += 10000;
    }
    if (std::abs(fitness_class(r) - previous_class) >= 2) d += 10000;
    return d;
}

TotalFitDecline compose_paragraph_total_fit(BreakResult& out,
                                            const std::vector<BreakCandidate>& cands,
                                            const ComposerSetup& s) {
    out = BreakResult{};
    if (cands.empty()) return TotalFitDecline::no_candidates;
    if (cands.size() > s.most_candidates) return TotalFitDecline::too_many_candidates;
    if (!s.line_width || !s.natural_width || !s.counts) return TotalFitDecline::missing_function;
    if (!cands.back().final) return TotalFitDecline::last_not_final;

    const auto search_since = std::chrono::steady_clock::now();
    std::vector<Node> arena;
    arena.reserve(cands.size() * 2 + 1);
    arena.push_back(Node{-1, s.start_offset, 0, 1, 0, 0, 0, -1});
    std::vector<std::size_t> active{0};
    std::vector<std::size_t> kept;
    std::uint64_t visits = 0;
    std::uint64_t largest = 1;

    for (std::size_t ci = 0; ci < cands.size(); ++ci) {
        const BreakCandidate& c = cands[ci];
        const bool is_last = ci + 1 == cands.size();
        const bool exempt =
            (is_last && !s.justify_last_line && !s.balance_ragged) || c.final;
        std::array<Proposal, 4> best{};
        kept.clear();
        // Widths and counts of the last node position asked, for its first-line state.
        bool cache_valid = false;
        std::size_t cache_position = 0;
        bool cache_first = false;
        double cache_width = 0;
        std::size_t cache_spaces = 0, cache_chars = 0;

        for (const std::size_t ni : active) {
            const Node node = arena[ni];
            if (node.position >= c.next_start) {
                kept.push_back(ni);
                continue;
            }
            ++visits;
            const bool first = node.lines == 0;
            if (!cache_valid || cache_position != node.position || cache_first != first) {
                cache_valid = true;
                cache_position = node.position;
                cache_first = first;
                cache_width = s.natural_width(node.position, c.line_end, node.lines);
                s.counts(node.position, c.line_end, cache_spaces, cache_chars);
                ++out.widths_computed;
            }
            const double u = s.line_width(node.lines, is_last);
            double w = cache_width;
            if (c.adds_hyphen) w += c.hyphen_width > 0 ? c.hyphen_width : s.default_hyphen_width;
            const LineJudgement j = judge_line(s, u, w, cache_spaces, cache_chars, exempt);
            if (!j.feasible) {
                if (s.justified && j.ratio > 1) kept.push_back(ni);
                continue;
            }
            kept.push_back(ni);
            if (c.flagged && s.hyphen_ladder > 0 && node.consecutive_flagged >= s.hyphen_ladder)
                continue;
            const int cls = fitness_class(j.ratio);
            const double total =
                node.total + line_demerits(s, j.ratio, c.flagged, node.consecutive_flagged,
                                           node.fitness);
            Proposal& p = best[static_cast<std::size_t>(cls)];
            if (!p.present || total < p.total) {
                p.present = true;
                p.total = total;
                p.ratio = j.ratio;
                p.consecutive_flagged = c.flagged ? node.consecutive_flagged + 1 : 0;
                p.previous = static_cast<std::ptrdiff_t>(ni);
                p.lines = node.lines + 1;
            }
        }

        if (c.final) kept.clear();
        active.swap(kept);
        for (int cls = 0; cls < 4; ++cls) {
            const Proposal& p = best[static_cast<std::size_t>(cls)];
            if (!p.present) continue;
            arena.push_back(Node{static_cast<std::ptrdiff_t>(ci), c.next_start, p.lines, cls,
                                 p.consecutive_flagged, p.total, p.ratio, p.previous});
            ++out.nodes_created;
            active.push_back(arena.size() - 1);
        }
        largest = std::max<std::uint64_t>(largest, active.size());
        if (active.empty()) {
            if (s.profile) {
                s.profile->breaker_node_visits += visits;
                s.profile->breaker_largest_active =
                    std::max(s.profile->breaker_largest_active, largest);
                s.profile->breaker_search_ms += elapsed_ms(search_since);
            }
            return TotalFitDecline::no_active_node;
        }
    }

    const auto back_since = std::chrono::steady_clock::now();
    // Every node still active belongs to the last (final) candidate.
    std::ptrdiff_t chosen = -1;
    for (const std::size_t ni : active)
        if (arena[ni].candidate == static_cast<std::ptrdiff_t>(cands.size() - 1) &&
            (chosen < 0 || arena[ni].total < arena[static_cast<std::size_t>(chosen)].total))
            chosen = static_cast<std::ptrdiff_t>(ni);
    if (chosen >= 0) out.total_demerits = arena[static_cast<std::size_t>(chosen)].total;
    for (std::ptrdiff_t at = chosen; at > 0;) {
        const Node& n = arena[static_cast<std::size_t>(at)];
        const Node& prev = arena[static_cast<std::size_t>(n.previous)];
        const BreakCandidate& c = cands[static_cast<std::size_t>(n.candidate)];
        const std::size_t prev_words =
            prev.candidate >= 0 ? cands[static_cast<std::size_t>(prev.candidate)].word : 0;
        BrokenLine line;
        line.start = prev.position;
        line.next_start = c.next_start;
        line.visible_end = c.line_end;
        line.words = c.word >= prev_words ? c.word - prev_words : 0;
        line.adds_hyphen = c.adds_hyphen;
        line.forced = c.final && at != chosen;
        line.ratio = n.ratio;
        out.lines.push_back(line);
        at = n.previous;
    }
    std::reverse(out.lines.begin(), out.lines.end());
    if (s.profile) {
        s.profile->breaker_node_visits += visits;
        s.profile->breaker_largest_active = std::max(s.profile->breaker_largest_active, largest);
        s.profile->breaker_search_ms += elapsed_ms(search_since) - elapsed_ms(back_since);
        s.profile->breaker_backtrack_ms += elapsed_ms(back_since);
    }
    out.success = !out.lines.empty();
    return out.success ? TotalFitDecline::none : TotalFitDecline::no_lines;
}

}  // namespace svgscene
