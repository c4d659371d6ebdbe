// Words, total-fit candidates and greedy breaking of one paragraph.
#include "text/composer/paragraph_breaking.h"

#include <algorithm>

#include "text/composer/area_text_scan.h"
#include "text/composer/character_classes.h"
#include "text/composer/kinsoku_rules.h"
#include "text/composer/paragraph_callbacks.h"
#include "text/composer/utf8_positions.h"

namespace svgscene {
namespace {

ComposedLine make_line(const ParagraphBreakInput& in, std::size_t number, std::size_t start,
                       std::size_t next, std::size_t visible_end, std::size_t words) {
    ComposedLine line;
    line.paragraph = in.paragraph;
    line.first_in_paragraph = number == 0;
    line.line_in_paragraph = number;
    line.start = start;
    line.next_start = next;
    line.content_end = visible_end;
    line.word_count = words;
    return line;
}

}  // namespace

WordScan segment_words(const BreakWalk& walk, std::size_t from, std::size_t to) {
    WordScan scan;
    const std::string& text = *walk.text;
    to = std::min(to, text.size());
    // Reserved gaps inside the range, ascending.
    std::vector<std::size_t> gaps;
    if (walk.attrs)
        for (const auto& block : walk.attrs->blocks)
            if (block.first > from && block.first < to) gaps.push_back(block.first);
    std::sort(gaps.begin(), gaps.end());
    std::size_t next_gap = 0;

    std::size_t i = from;
    while (i < to) {
        i = skip_breaking_spaces(text, i, to);
        if (i >= to) break;
        const std::size_t ws = i;
        while (next_gap < gaps.size() && gaps[next_gap] <= ws) ++next_gap;
        bool ended = false;
        while (!ended) {
            if (i >= to) {
                scan.words.push_back({ws, to, 0});
                ended = true;
                break;
            }
            if (next_gap < gaps.size() && gaps[next_gap] == i) {
                scan.words.push_back({ws, i, i});
                ended = true;
                break;
            }
            if (is_line_separator_at(text, i)) {
                scan.words.push_back({ws, i, i + 3});
                i += 3;
                ended = true;
                break;
            }
            const std::size_t n = breaking_space_length(text, i);
            if (n > 0) {
                if (!in_no_break_range(walk, i)) {
                    scan.words.push_back({ws, i, 0});
                    ended = true;
                    break;
                }
                // A space held by a no-break range joins its neighbours, unless it runs to
                // the paragraph end.
                const std::size_t j = skip_breaking_spaces(text, i, to);
                if (j >= to) {
                    scan.words.push_back({ws, i, 0});
                    i = j;
                    ended = true;
                    break;
                }
                i = j;
                continue;
            }
            if (soft_hyphen_at(text, i)) scan.soft_hyphen_seen = true;
            i = utf8_next(text, i);
        }
    }
    return scan;
}

void begin_paragraph_pieces(PieceWidthTable& pieces, const std::vector<WordSpan>& words,
                            const FitConfig& fit) {
    std::vector<std::size_t> starts;
    starts.reserve(words.size());
    for (const WordSpan& w : words) starts.push_back(w.start);
    pieces.begin_paragraph(std::move(starts), fit.fit_by_pieces, fit.fit_margin);
}

std::vector<BreakCandidate> build_break_candidates(BreakWalk& walk,
                                                   const std::vector<WordSpan>& words,
                                                   std::size_t paragraph_end) {
    std::vector<BreakCandidate> out;
    const std::size_t count = words.size();
    out.reserve(2 * count + 1);
    if (count == 0) return out;
    const ParaSetup& setup = *walk.setup;
    const std::string& text = *walk.text;
    for (std::size_t i = 1; i <= count; ++i) {
        const WordSpan& w = words[i - 1];
        bool any_complex = false;
        for (const std::size_t o : dictionary_breaks(walk, w.start, w.end)) {
            if (o <= w.start || o >= w.end) continue;
            out.push_back({o, o, false, false, false, i, 0});
            any_complex = true;
        }
        const bool last = i == count;
        if (!any_complex && setup.hyphenate && walk.default_hyphen_width >= 0 &&
            (!last || setup.hyphen_last_word) &&
            (setup.hyphen_capitalized || !is_upper_at(text, w.start))) {
            const std::size_t chars =
                count_code_points(std::string_view(text).substr(w.start, w.end - w.start));
            const std::size_t before = static_cast<std::size_t>(std::max(setup.hyphen_before, 1));
            const std::size_t after = static_cast<std::size_t>(std::max(setup.hyphen_after, 1));
            if (chars >= static_cast<std::size_t>(std::max(setup.hyphen_min_word, 1))) {
                std::size_t k = 0;
                std::size_t scan = w.start;
                for (const BreakPoint& p : break_candidates(walk, w.start, w.end)) {
                    if (p.offset <= w.start || p.offset >= w.end) continue;
                    while (scan < p.offset) {
                        scan = utf8_next(text, scan);
                        ++k;
                    }
                    if (k < before || chars < k + after) continue;
                    out.push_back({p.offset, p.offset, p.hyphen, p.hyphen, false, i,
                                   p.hyphen ? hyphen_width_at(walk, p.offset) : 0.0});
                }
            }
        }
        if (i < count) out.push_back({words[i].start, w.end, false, false, false, i, 0});
    }
    out.push_back({paragraph_end, words.back().end, false, false, true, count, 0});
    return out;
}

DeclineReason decline_before_breaking(const BreakWalk& walk, const ParagraphBreakInput& in,
                                      const std::vector<WordSpan>& words) {
    if (words.size() < 2 || in.tabbed || in.on_grid ||
        (walk.setup && kinsoku_customised(walk.setup->kinsoku)))
        return DeclineReason::unsuitable;
    if (walk.attrs && block_inside(*walk.attrs, in.paragraph_start, in.paragraph_end))
        return DeclineReason::forced_inside;
    for (const WordSpan& w : words)
        if (w.forced_next != 0) return DeclineReason::forced_inside;
    return DeclineReason::none;
}

std::vector<ComposedLine> break_paragraph_greedy(const ParagraphBreakTools& tools,
                                                 const ParagraphBreakInput& in,
                                                 const std::vector<WordSpan>& words,
                                                 std::int32_t& consecutive,
                                                 BreakingCounters& counters) {
    BreakWalk& walk = *tools.walk;
    FitTests& fits = *tools.fits;
    const ParaSetup& setup = *walk.setup;
    const std::string& text = *walk.text;
    const KinsokuSpec& kinsoku = setup.kinsoku;
    std::vector<ComposedLine> lines;

    std::size_t s = in.composable_start;
    bool first = true;
    std::size_t n = 0;
    std::size_t c = 0;
    std::size_t e = s;
    auto first_part = [&] { return first ? in.first_line_extra + setup.indent_first : 0.0; };
    auto drop_offset = [&] {
        return drop_cap_line_offset(in.drop_cap, n, setup, in.first_line_extra);
    };
    auto available = [&] { return in.line_width - first_part() - drop_offset(); };
    auto emit = [&](std::size_t next, std::size_t visible, std::size_t count) {
        lines.push_back(make_line(in, n, s, next, visible, count));
        return &lines.back();
    };

    for (std::size_t wi = 0; wi < words.size(); ++wi) {
        const WordSpan& w = words[wi];
        const bool last_word = wi + 1 == words.size();
        double a = available();
        const bool empty_forced = w.start == w.end && w.forced_next != 0;
        if (!empty_forced) {
            const double join_limit = last_word ? a - setup.last_line_indent : a;
            bool joined = false;
            if (c > 0) {
                LazyExactWidth exact(*tools.exact, s, w.end, first);
                if (!fits.overflows(s, w.end, join_limit, exact)) {
                    e = w.end;
                    ++c;
                    joined = true;
                } else {
                    // The word does not fit: break before it, or inside it.
                    const std::vector<std::size_t> opportunities =
                        dictionary_breaks(walk, w.start, w.end);
                    std::size_t brk = w.start;
                    std::optional<std::size_t> in_word;
                    bool hyphen = false;
                    if (!opportunities.empty()) {
                        if (auto at = fits.last_fitting_break(opportunities, s, a, w.start, first)) {
                            brk = *at;
                            in_word = brk;
                            ++counters.complex_script_cuts;
                        }
                    }
                    if (!in_word) {
                        if (opportunities.empty()) {
                            const HyphenationChoice choice = choose_hyphenation_break(
                                walk, fits, w.start, w.end, s, a, last_word, consecutive);
                            if (choice.offset) {
                                in_word = choice.offset;
                                hyphen = choice.hyphen;
                                brk = *choice.offset;
                            }
                        }
                        const auto adjusted = kinsoku_adjust_break(text, s, brk, w.end, kinsoku);
                        if (!adjusted || *adjusted <= s) {
                            ++counters.kinsoku_failures;
                        } else if (*adjusted != brk) {
                            ++counters.kinsoku_moves;
                            brk = *adjusted;
                            in_word.reset();
                            hyphen = false;
                        }
                    }
                    const std::size_t visible = in_word ? *in_word : (brk == w.start ? e : brk);
                    ComposedLine* line = emit(brk, visible, c + (in_word ? 1 : 0));
                    line->hyphenated = in_word && hyphen;
                    consecutive = line->hyphenated ? consecutive + 1 : 0;
                    s = brk;
                    first = false;
                    ++n;
                    c = 0;
                    e = brk;
                    a = available();
                }
            }
            if (!joined) {
                LazyExactWidth exact(*tools.exact, s, w.end, first);
                if (fits.overflows(s, w.end, a, exact)) {
                    // Wider than a whole line: cut it at characters (or its dictionary breaks).
                    const std::vector<std::size_t> opportunities =
                        dictionary_breaks(walk, w.start, w.end);
                    std::size_t p = std::max(s, w.start);
                    while (true) {
                        const double limit =
                            std::max(1.0, in.line_width - std::max(0.0, first_part()) -
                                              drop_offset());
                        std::size_t cut = std::min(utf8_next(text, p), w.end);
                        while (cut < w.end) {
                            const std::size_t next = std::min(utf8_next(text, cut), w.end);
                            if (measure_area_range(*walk.measure, p, next) > limit) break;
                            cut = next;
                        }
                        if (cut < w.end) {
                            if (!opportunities.empty()) {
                                std::optional<std::size_t> back;
                                for (const std::size_t o : opportunities)
                                    if (o > p && o <= cut) back = o;
                                if (back) cut = *back;
                                ++counters.complex_script_cuts;
                            } else {
                                ++counters.character_cuts;
                                if (kinsoku.hang_type != 0 && cut < text.size() &&
                                    kinsoku_hanging(kinsoku, decode_utf8_checked(text, cut))) {
                                    const std::size_t past = utf8_next(text, cut);
                                    if (past <= w.end) {
                                        cut = past;
                                        ++counters.hanging_characters;
                                    }
                                }
                                const auto adjusted =
                                    kinsoku_adjust_break(text, p, cut, w.end, kinsoku);
                                if (!adjusted || *adjusted <= p || *adjusted > w.end) {
                                    ++counters.kinsoku_failures;
                                } else if (*adjusted != cut) {
                                    ++counters.kinsoku_moves;
                                    cut = *adjusted;
                                }
                            }
                            if (cut < w.end && in_no_break_range(walk, cut)) cut = w.end;
                        }
                        if (cut >= w.end) break;
                        emit(cut, cut, 1);
                        consecutive = 0;
                        s = cut;
                        p = cut;
                        first = false;
                        ++n;
                    }
                    s = p;
                    e = w.end;
                    c = 1;
                } else {
                    e = w.end;
                    ++c;
                }
            }
        }
        if (w.forced_next != 0) {
            ComposedLine* line = emit(w.forced_next, e, c);
            line->forced_break = true;
            consecutive = 0;
            s = e = w.forced_next;
            first = false;
            ++n;
            c = 0;
        }
    }
    emit(in.paragraph_end, e, c);
    consecutive = 0;  // the paragraph's last line is never hyphenated
    return lines;
}

std::vector<ComposedLine> break_paragraph(const ParagraphBreakTools& tools,
                                          const ParagraphBreakInput& in,
                                          const std::vector<WordSpan>& words, bool piecewise,
                                          std::int32_t& consecutive, BreakingCounters& counters,
                                          DeclineReason* reason_out) {
    if (reason_out) *reason_out = DeclineReason::none;
    if (words.empty()) {
        ComposedLine line = make_line(in, 0, in.paragraph_start, in.paragraph_end,
                                      in.paragraph_end, 0);
        return {line};
    }
    BreakWalk& walk = *tools.walk;
    const ParaSetup& setup = *walk.setup;
    ComposeProfile* const profile = in.profile;
    // Greedy breaking, timed when profiling.
    const auto greedy = [&] {
        if (!profile) return break_paragraph_greedy(tools, in, words, consecutive, counters);
        const auto since = std::chrono::steady_clock::now();
        std::vector<ComposedLine> lines =
            break_paragraph_greedy(tools, in, words, consecutive, counters);
        profile->greedy_ms += elapsed_ms(since);
        return lines;
    };
    if (setup.paragraph_composer != 1) return greedy();

    DeclineReason reason = decline_before_breaking(walk, in, words);
    if (reason == DeclineReason::none) {
        auto since = std::chrono::steady_clock::now();
        const std::vector<BreakCandidate> candidates =
            build_break_candidates(walk, words, in.paragraph_end);
        if (profile) {
            profile->cands += candidates.size();
            profile->cands_ms += elapsed_ms(since);
            since = std::chrono::steady_clock::now();
        }
        ParagraphCallbacks callbacks(*tools.pieces, *tools.exact, in.paragraph_start,
                                     in.paragraph_end);
        if (profile) profile->counts_ms += elapsed_ms(since);
        callbacks.base_width = in.line_width;
        callbacks.first_line_shift = in.first_line_extra;
        callbacks.setup = &setup;
        callbacks.drop_cap = DropCapPlan{in.drop_cap.enabled, in.drop_cap.width,
                                         static_cast<std::uint32_t>(std::max(in.drop_cap.lines, 0))};
        callbacks.piecewise_on = piecewise;
        callbacks.profile = in.profile;
        if (piecewise) tools.pieces->build_prefix_sums();

        ComposerSetup cs;
        callbacks.bind(cs);
        cs.start_offset = in.composable_start;
        cs.space_width = in.space_width;
        cs.default_hyphen_width = walk.default_hyphen_width;
        cs.size = in.size;
        cs.justified = is_justified_alignment(setup.align);
        cs.justify_last_line = setup.align == "ja";
        cs.word_spacing_min = setup.word_spacing_min;
        cs.word_spacing_desired = setup.word_spacing_desired;
        cs.word_spacing_max = setup.word_spacing_max;
        cs.letter_spacing_min = setup.letter_spacing_min;
        cs.letter_spacing_desired = setup.letter_spacing_desired;
        cs.letter_spacing_max = setup.letter_spacing_max;
        cs.glyph_scaling_min = setup.glyph_scaling_min;
        cs.glyph_scaling_desired = setup.glyph_scaling_desired;
        cs.glyph_scaling_max = setup.glyph_scaling_max;
        cs.single_word_justification = setup.single_word_justification;
        cs.balance_ragged = setup.balance_ragged;
        cs.hyphen_ladder = setup.hyphen_ladder;
        cs.hyphen_zone = setup.hyphen_zone;
        cs.profile = in.profile;

        BreakResult result;
        {
            const ProfilePhaseScope phase(profile, ProfilePhase::search);
            (void)compose_paragraph_total_fit(result, candidates, cs);
        }
        counters.breaker_nodes += result.nodes_created;
        counters.breaker_widths += result.widths_computed;
        if (result.success) {
            ++counters.composed_paragraphs;
            since = std::chrono::steady_clock::now();
            std::vector<ComposedLine> lines;
            lines.reserve(result.lines.size());
            for (std::size_t k = 0; k < result.lines.size(); ++k) {
                const BrokenLine& b = result.lines[k];
                ComposedLine line = make_line(in, k, b.start, b.next_start, b.visible_end, b.words);
                line.hyphenated = b.adds_hyphen;
                line.forced_break = b.forced;
                consecutive = line.hyphenated ? consecutive + 1 : 0;
                lines.push_back(line);
            }
            if (profile) profile->publish_ms += elapsed_ms(since);
            return lines;
        }
        reason = DeclineReason::breaker_failed;
    }
    ++counters.declined_paragraphs;
    ++counters.declines_by_reason[static_cast<std::size_t>(reason)];
    if (reason_out) *reason_out = reason;
    return greedy();
}

}  // namespace svgscene
