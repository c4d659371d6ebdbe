// The horizontal area composer: the paragraph walk, reuse of prepared paragraphs, the road
// around wrap obstacles and the assembly of the result.
#include "text/composer/area_composer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdio>
#include <deque>
#include <optional>
#include <string_view>

#include "text/composer/area_value_checks.h"
#include "text/composer/break_candidates.h"
#include "text/composer/compose_profile.h"
#include "text/composer/character_classes.h"
#include "text/composer/composer_switches.h"
#include "text/composer/fit_tests.h"
#include "text/composer/line_placement.h"
#include "text/composer/output_lines.h"
#include "text/composer/paragraph_breaking.h"
#include "text/composer/paragraph_verify.h"
#include "text/composer/piece_widths.h"
#include "text/composer/range_measure.h"
#include "text/composer/tab_segments.h"
#include "text/composer/wrapped_area.h"

namespace svgscene {

namespace {


// Publishes a paragraph the walk claimed from the preparer once: when filled, or, on any other
// way out (an exception while breaking it), marked not prepared.
class ClaimRelease {
public:
    ClaimRelease(ParagraphPreparer* preparer, PreparedParagraph* claimed)
        : preparer_(preparer), claimed_(claimed) {}
    ~ClaimRelease() {
        if (!preparer_ || !claimed_) return;
        claimed_->prepared = false;
        preparer_->publish_prepared(*claimed_);
    }
    ClaimRelease(const ClaimRelease&) = delete;
    ClaimRelease& operator=(const ClaimRelease&) = delete;
    void publish() const {
        if (!preparer_ || !claimed_) return;
        preparer_->publish_prepared(*claimed_);
        claimed_ = nullptr;
    }

private:
    ParagraphPreparer* preparer_;
    mutable PreparedParagraph* claimed_;
};

// Some obstacle with an area overlaps the content box (a shared border does not count).
bool obstacle_in_box(const AreaAttrs& attrs, const AreaContentBox& box) {
    for (const AreaWrapRect& r : attrs.wrap_shapes) {
        if (!(r.width > 0) || !(r.height > 0)) continue;
        if (r.x < box.left + box.width && r.x + r.width > box.left && r.y < box.bottom() &&
            r.y + r.height > box.top) {
            return true;
        }
    }
    return false;
}

// Some character of the text has a font that fits characters into grid cells. Runs are
// skipped whole where the hooks tell where a run ends.
bool any_grid_characters(const std::string& text, const AreaAttrs& attrs,
                         const AreaStyleHooks* hooks) {
    if (!hooks || !hooks->font_at) return attrs.font.jidori >= 1;
    const std::uint64_t base = hooks->base_offset;
    std::size_t at = 0;
    while (at < text.size()) {
        if (hooks->font_at(base + at).jidori >= 1) return true;
        std::size_t next = at + 1;
        if (hooks->same_run) {
            // Grow the step while [at, at + step) stays in one run, then halve back.
            std::size_t step = 1;
            while (at + step * 2 <= text.size() && hooks->same_run(base + at, base + at + step * 2))
                step *= 2;
            std::size_t end = at + step;
            for (std::size_t s = step / 2; s > 0; s /= 2) {
                if (end + s <= text.size() && hooks->same_run(base + at, base + end + s)) end += s;
            }
            next = std::max(next, end);
        }
        at = next;
    }
    return false;
}

CompositionCounters counters_of(const BreakingCounters& c) {
    return {c.composed_paragraphs, c.declined_paragraphs, c.complex_script_cuts,
            c.character_cuts,      c.kinsoku_moves,       c.kinsoku_failures,
            c.hanging_characters};
}

void add_counters(BreakingCounters& c, const CompositionCounters& d) {
    c.composed_paragraphs += d[0];
    c.declined_paragraphs += d[1];
    c.complex_script_cuts += d[2];
    c.character_cuts += d[3];
    c.kinsoku_moves += d[4];
    c.kinsoku_failures += d[5];
    c.hanging_characters += d[6];
}

CompositionCounters counter_growth(const CompositionCounters& now,
                                   const CompositionCounters& before) {
    CompositionCounters d{};
    for (std::size_t k = 0; k < d.size(); ++k) d[k] = now[k] - before[k];
    return d;
}

// A paragraph's breaking as verification compares it: the lines, the soft-hyphen flag, the
// consecutive hyphens carried on and what the breaking counted.
struct Broken {
    std::vector<ComposedLine> lines;
    bool soft_hyphen = false;
    std::int32_t consecutive = 0;
    CompositionCounters counters{};

    friend bool operator==(const Broken&, const Broken&) = default;
};

AreaDropCap drop_cap_of(const DropCapRecord& d) {
    AreaDropCap out;
    out.present = d.enabled;
    out.start = d.start;
    out.end = d.end;
    out.size = d.size;
    out.width = d.width;
    out.lines = static_cast<std::uint32_t>(std::max(d.lines, 0));
    return out;
}

// The paragraph is tabbed: tab handling is on and it holds a tab or a tab marker.
bool tabbed_paragraph(const std::string& text, const ParaSetup& setup, std::size_t start,
                      std::size_t end) {
    return setup.has_tab_interval && find_first_tab(text, start, end).has_value();
}

// A record prepared for another paragraph geometry is not used.
bool prepared_matches(const PreparedParagraph& p, double line_width, double first_line_extra,
                      const DropCapRecord& drop, std::size_t paragraph_start) {
    if (!same_bits(p.line_width, line_width) || !same_bits(p.first_line_extra, first_line_extra))
        return false;
    if (p.drop_cap != drop.enabled) return false;
    return !drop.enabled ||
           (p.drop_cap_end == drop.end - paragraph_start && same_bits(p.drop_cap_width, drop.width));
}

// Everything one call owns while it walks its paragraphs.
class AreaWalk {
public:
    AreaWalk(const std::string& text, const AreaFrame& frame, const AreaAttrs& attrs,
             const AreaMeasureFn& measure, const AreaStyleHooks* hooks, ParaPrepIO* prep,
             AreaParaMemo* memo)
        : text_(text),
          frame_(frame),
          attrs_(attrs),
          measure_(measure),
          hooks_(hooks && hooks->has_span_hooks() ? hooks : nullptr),
          prep_(prep),
          memo_(memo),
          box_(content_box(frame, attrs)),
          placer_(attrs, box_, prep) {
        frame_grid_ = grid_counts(attrs.layout_grid);
        grid_characters_ = frame_grid_ && any_grid_characters(text, attrs, hooks_);
        default_hyphen_ = measure ? measure("-", attrs.font) : 0;

        ctx_.text = &text_;
        ctx_.font = &attrs_.font;
        ctx_.measure = &measure_;
        ctx_.grid_on = frame_grid_;
        ctx_.cell_size = attrs.layout_grid.c;
        ctx_.any_jidori = grid_characters_;
        ctx_.hooks_on = hooks_ != nullptr;
        ctx_.hooks = hooks_;
        ctx_.base = hooks_ ? hooks_->base_offset : 0;
        exact_.measure = &ctx_;
        exact_.area_left = box_.left;
        walk_.text = &text_;
        walk_.attrs = &attrs_;
        walk_.measure = &ctx_;
        walk_.default_hyphen_width = default_hyphen_;
        placer_.line_size = [this](std::uint64_t s, std::uint64_t e) {
            return line_height_basis(ctx_, s, e);
        };
    }

    AreaReflow run() {
        AreaReflow result;
        if (obstacle_in_box(attrs_, box_)) {
            compose_wrapped(result);
        } else {
            if (!walk_paragraphs()) return result;  // served the preparer
            placer_.apply_keep_options(std::vector<ParaSetup>(setups_.begin(), setups_.end()),
                                       line_counts_, [this](std::uint64_t i) {
                                           return paragraph_attrs(attrs_, i);
                                       });
            placer_.justify_vertically();
            finish(result, placer_.placed, placer_.first_baseline);
        }
        result.overflowed = overflowed_;
        result.overflow_offset = overflowed_ ? overflow_offset_ : text_.size();
        return result;
    }

private:
    // Returns false when the call served the preparer and must return at once.
    bool walk_paragraphs() {
        ParagraphFinder finder(&text_);
        std::int32_t consecutive = 0;
        for (std::size_t i = 0; finder.paragraph_bounds_through(i); ++i) {
            const std::size_t ps = finder.start(i);
            const std::size_t pe = finder.end(i);
            setups_.push_back(paragraph_attrs(attrs_, i));
            const ParaSetup& setup = setups_.back();
            const bool continued_first = i == 0 && attrs_.continued;
            DropCapRecord drop;
            if (!continued_first) {
                drop = drop_cap_record(text_, ps, pe, setup, attrs_.font, attrs_.font.size,
                                       measure_);
            }
            drops_.push_back(drop);
            const std::size_t composable = drop.enabled ? drop.end : ps;
            const bool tabbed = tabbed_paragraph(text_, setup, ps, pe);
            tabbed_.push_back(tabbed);
            soft_hyphens_.push_back(false);

            if (continued_first && ps == pe && pe < text_.size()) {
                line_counts_.push_back(0);
                continue;
            }
            if (!placer_.placed.empty() && (setup.break_before || setup.start_break)) {
                stop_at(ps);
                break;
            }
            const double line_width =
                std::max(1.0, box_.width - setup.indent_left - setup.indent_right);
            const double right_edge = box_.left + box_.width - setup.indent_right;
            const double first_start = box_.left + setup.indent_left + setup.indent_first;
            const double first_line_extra =
                setup.has_marker()
                    ? place_list_marker(setup, box_.left, first_start).text_start - first_start
                    : 0;

            // Tabs: the exact width of a tabbed line is its tab layout; an indent-to-here mark
            // sets where later lines start.
            ctx_.setup = &setup;
            walk_.setup = &setup;
            exact_.setup = &setup;
            exact_.uses_tabs = tabbed;
            exact_.drop_cap_offset = drop.enabled ? drop.width : 0;
            exact_.has_marker = false;
            exact_.marker_end = 0;
            if (tabbed) {
                const RangeWidthFn width = [this](std::size_t s, std::size_t e) {
                    return measure_area_range(ctx_, s, e);
                };
                exact_.tab_layout_end = [this, &setup, right_edge, width](
                                            std::size_t s, std::size_t e, double x0) {
                    double end_x = x0;
                    (void)layout_tab_segments(text_, s, e, setup, box_.left, x0, right_edge, width,
                                              &end_x, nullptr);
                    return end_x;
                };
                const std::string_view view(text_);
                const std::size_t here = view.substr(0, pe).find("\xEF\xB7\x94", ps);
                if (here != std::string_view::npos) {
                    double end_x = first_start;
                    (void)layout_tab_segments(text_, ps, here, setup, box_.left, first_start,
                                              right_edge, width, &end_x, nullptr);
                    exact_.has_marker = true;
                    exact_.marker_end = end_x;
                }
            } else {
                exact_.tab_layout_end = nullptr;
            }

            const std::int32_t carried_in = consecutive;  // from the previous paragraph
            std::vector<ComposedLine> lines;
            bool reused = false;
            PreparedParagraph* claimed = nullptr;
            if (prep_) {
                const bool may_prepare = !continued_first && !tabbed && !frame_grid_ &&
                                         attrs_.blocks.empty() && carried_in == 0;
                if (!may_prepare && prep_->result) {
                    prep_->result->prepared = false;
                    return false;
                }
                if (may_prepare && !prep_->result && prep_->preparer) {
                    const PreparedParagraph* p = prep_->preparer->take_prepared(
                        prep_->area_start + ps, prep_->area_start + pe, prep_->area_index,
                        prep_->claim ? &claimed : nullptr);
                    if (p && p->prepared) {
                        if (prepared_matches(*p, line_width, first_line_extra, drop, ps)) {
                            for (const PreparedLine& l : p->lines)
                                lines.push_back(prepared_to_line(i, ps, l));
                            soft_hyphens_.back() = p->soft_hyphen;
                            consecutive = static_cast<std::int32_t>(p->carried);
                            add_counters(breaking_, p->counters);
                            reused = true;
                            if (prepared_verify_enabled()) {
                                verify_prepared({lines, p->soft_hyphen, consecutive, p->counters},
                                                compose_again(i, ps, pe, composable, line_width,
                                                              first_line_extra, drop, tabbed),
                                                ps, pe);
                            }
                        } else {
                            prepared_counts().refused.fetch_add(1, std::memory_order_relaxed);
                        }
                    }
                }
            }
            // A claimed paragraph is handed back on every way out, so nobody waits for it.
            const ClaimRelease release{prep_ ? prep_->preparer : nullptr, claimed};
            // The memo: only paragraphs whose lines depend on nothing but their text, their
            // setup, the area and the line geometry.
            const bool memo_allowed =
                memo_ && !tabbed && !frame_grid_ && attrs_.blocks.empty() && carried_in == 0 &&
                !drop.enabled && !setup.has_marker() && !kinsoku_customised(setup.kinsoku) &&
                !touches_no_break_range(walk_, ps, pe) &&
                !(hooks_ && !hooks_->run_key && !memo_->allow_without_run_keys);
            if (memo_ && !memo_allowed) memo_count_skipped(*memo_);
            std::optional<MemoQuery> probe;
            if (memo_allowed) {
                probe = memo_query(i, ps, pe, setup, line_width, first_line_extra);
                const bool may_look_up = !reused && !(prep_ && (prep_->result || prep_->claim));
                const CompositionCounters before = counters_of(breaking_);
                if (may_look_up && probe && memo_lookup(*probe, lines, i, ps, consecutive)) {
                    reused = true;
                    if (para_memo_verify_enabled()) {
                        verify_memo({lines, soft_hyphens_.back(), consecutive,
                                     counter_growth(counters_of(breaking_), before)},
                                    compose_again(i, ps, pe, composable, line_width,
                                                  first_line_extra, drop, tabbed),
                                    ps, pe);
                    }
                }
            }
            if (!reused) {
                const CompositionCounters at_start = counters_of(breaking_);
                lines = break_one(i, ps, pe, composable, line_width, first_line_extra, drop, tabbed,
                                  consecutive);
                if (probe) {
                    PreparedParagraph stored = fill_prepared_paragraph(
                        {}, lines, ps, text_, composable, pe, counters_of(breaking_), at_start);
                    stored.carried = static_cast<std::uint32_t>(consecutive);
                    stored.line_width = line_width;
                    stored.first_line_extra = first_line_extra;
                    memo_insert(*memo_, std::move(*probe), std::move(stored));
                }
                PreparedParagraph* slot = prep_ && prep_->result ? prep_->result : claimed;
                if (slot) {
                    *slot = fill_prepared_paragraph(std::move(*slot), lines, ps, text_, composable,
                                                    pe, counters_of(breaking_), at_start);
                    slot->carried = static_cast<std::uint32_t>(consecutive);
                    slot->line_width = line_width;
                    slot->first_line_extra = first_line_extra;
                    slot->drop_cap = drop.enabled;
                    slot->drop_cap_end = drop.enabled ? drop.end - ps : 0;
                    slot->drop_cap_width = drop.enabled ? drop.width : 0;
                    if (prep_->result) return false;
                    slot->area_index = prep_->area_index;
                    release.publish();
                }
            }

            if (attrs_.blocks.size() > 0 && block_at(attrs_, pe) && !lines.empty()) {
                ComposedLine gap;
                gap.paragraph = i;
                gap.start = gap.next_start = gap.content_end = pe;
                gap.line_in_paragraph = lines.back().line_in_paragraph + 1;
                lines.push_back(gap);
            }
            if (!lines.empty()) lines.back().last_in_paragraph = true;
            line_counts_.push_back(lines.size());

            PlacementParagraph placement;
            placement.setup = &setup;
            placement.drop_cap = drop;
            placement.first_line_extra = first_line_extra;
            placement.line_count = lines.size();
            const auto placing = std::chrono::steady_clock::now();
            const std::size_t placed = placer_.place(lines, placement);
            if (pending_profile_) pending_profile_->publish_ms += elapsed_ms(placing);
            log_profile(placed);
            if (placed < lines.size()) {
                stop_at(placer_.overflow_offset);
                break;
            }
        }
        return true;
    }

    std::uint32_t hook_bits() const {
        if (!hooks_) return 32;
        return 32 | 1 | (hooks_->font_at ? 2 : 0) | (hooks_->plain_range ? 4 : 0) |
               (hooks_->same_run ? 8 : 0) | (hooks_->run_key ? 16 : 0);
    }

    // The memo query of paragraph i; none when the area is not memoised (the memo's setup table
    // is full) or the paragraph's run key cannot be had.
    std::optional<MemoQuery> memo_query(std::size_t i, std::size_t ps, std::size_t pe,
                                        const ParaSetup& setup, double line_width,
                                        double first_line_extra) {
        if (!context_known_) {
            context_ = memo_context(*memo_, attrs_, frame_);
            context_known_ = true;
        }
        if (context_ == -2) return std::nullopt;
        MemoQuery q;
        MemoEntry& e = q.entry;
        e.text = text_.substr(ps, pe - ps);
        e.context = context_;
        e.continued_first = i == 0 && attrs_.continued;
        e.reaches_end = pe == text_.size();
        e.hook_bits = hook_bits();
        e.setup = setup;
        e.paragraph.line_width = line_width;
        e.paragraph.first_line_extra = first_line_extra;
        if (hooks_ && hooks_->run_key) {
            AreaRunKey key;
            if (!hooks_->run_key(hooks_->base_offset + ps, hooks_->base_offset + pe, key))
                return std::nullopt;
            e.run_key = std::move(key);
        }
        q.key = memo_key(e);
        return q;
    }

    // The memo's lines for paragraph i, with what the stored breaking carried and counted.
    bool memo_lookup(const MemoQuery& q, std::vector<ComposedLine>& lines, std::size_t i,
                     std::size_t ps, std::int32_t& consecutive) {
        const std::optional<PreparedParagraph> p = memo_find(*memo_, q, hooks_ != nullptr);
        if (!p) return false;
        for (const PreparedLine& l : p->lines) lines.push_back(prepared_to_line(i, ps, l));
        soft_hyphens_.back() = p->soft_hyphen;
        consecutive = static_cast<std::int32_t>(p->carried);
        add_counters(breaking_, p->counters);
        return true;
    }

    // The paragraph composed anyway, to compare with what the memo or the preparer gave; the
    // walk's counters and flags stay as they were.
    Broken compose_again(std::size_t i, std::size_t ps, std::size_t pe, std::size_t composable,
                         double line_width, double first_line_extra, const DropCapRecord& drop,
                         bool tabbed) {
        std::int32_t consecutive = 0;  // reuse happens only with nothing carried in
        const BreakingCounters kept = breaking_;
        const bool soft_kept = soft_hyphens_.back();
        const CompositionCounters before = counters_of(breaking_);
        Broken b;
        b.lines = break_one(i, ps, pe, composable, line_width, first_line_extra, drop, tabbed,
                            consecutive);
        b.soft_hyphen = soft_hyphens_.back();
        b.consecutive = consecutive;
        b.counters = counter_growth(counters_of(breaking_), before);
        breaking_ = kept;
        soft_hyphens_.back() = soft_kept;
        return b;
    }

    void verify_memo(const Broken& memo, const Broken& walked, std::size_t ps, std::size_t pe) {
        const bool differed = !(walked == memo);
        memo_count_verified(*memo_, differed);
        if (!differed) return;
        const std::uint64_t base = hooks_ ? hooks_->base_offset : 0;
        const std::string line =
            memo_verify_line(base + ps, base + pe, memo.lines.size(), walked.lines.size(),
                             std::string_view(text_).substr(ps, pe - ps));
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    void verify_prepared(const Broken& prepared, const Broken& walked, std::size_t ps,
                         std::size_t pe) {
        prepared_counts().verified.fetch_add(1, std::memory_order_relaxed);
        if (walked == prepared) return;
        prepared_counts().differed.fetch_add(1, std::memory_order_relaxed);
        const std::string line = prepared_verify_line(
            prep_->area_start + ps, prep_->area_start + pe, prep_->area_index,
            prepared.lines.size(), walked.lines.size(), std::string_view(text_).substr(ps, pe - ps));
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    std::vector<ComposedLine> break_one(std::size_t i, std::size_t ps, std::size_t pe,
                                        std::size_t composable, double line_width,
                                        double first_line_extra, const DropCapRecord& drop,
                                        bool tabbed, std::int32_t& consecutive) {
        const ParaSetup& setup = setups_.back();
        ctx_.soft_hyphen_seen = false;
        walk_.paragraph_has_soft_hyphen = false;
        const bool profiling = compose_profile_active();
        const auto began = std::chrono::steady_clock::now();
        WordScan scan = segment_words(walk_, composable, pe);
        if (profiling) {
            pending_profile_ = ComposeProfile{};
            pending_profile_->at = hooks_ ? static_cast<std::size_t>(hooks_->base_offset) : 0;
            pending_profile_->start = ps;
            pending_profile_->end = pe;
            pending_profile_->cont = i == 0 && attrs_.continued;
            pending_profile_->helper = prep_ && prep_->result;
            pending_profile_->asked = setup.paragraph_composer == 1 ? 1 : 0;
            pending_profile_->bytes = pe - ps;
            pending_profile_->words = scan.words.size();
            pending_profile_->tok_ms = elapsed_ms(began);
        }
        walk_.paragraph_has_soft_hyphen = scan.soft_hyphen_seen;
        ctx_.soft_hyphen_seen = scan.soft_hyphen_seen;
        soft_hyphens_.back() = scan.soft_hyphen_seen;

        const bool on_grid = frame_grid_ && (setup.wide_on_grid || grid_characters_);
        FitConfigInput fit_in;
        fit_in.has_words = !scan.words.empty();
        fit_in.rich = hooks_ != nullptr;
        fit_in.hooks = hooks_;
        fit_in.paragraph_start = ps;
        fit_in.paragraph_end = pe;
        fit_in.area_font = &attrs_.font;
        fit_in.uses_tabs = tabbed;
        fit_in.on_grid = on_grid;
        const FitConfig fit = fit_configuration(fit_in, ctx_);
        begin_paragraph_pieces(pieces_, scan.words, fit);

        ParagraphBreakInput in;
        in.paragraph = i;
        in.paragraph_start = ps;
        in.paragraph_end = pe;
        in.composable_start = composable;
        in.line_width = line_width;
        in.first_line_extra = first_line_extra;
        in.drop_cap = drop;
        in.tabbed = tabbed;
        in.on_grid = on_grid;
        in.size = attrs_.font.size;
        in.profile = &profile_;
        if (setup.paragraph_composer == 1 && measure_) in.space_width = measure_(" ", attrs_.font);
        if (!profiling) {
            return break_paragraph({&walk_, &fits_, &pieces_, &exact_}, in, scan.words,
                                   fit.piecewise, consecutive, breaking_);
        }
        const BreakingCounters before = breaking_;
        const ComposeProfile cost = profile_;
        std::vector<ComposedLine> lines = break_paragraph(
            {&walk_, &fits_, &pieces_, &exact_}, in, scan.words, fit.piecewise, consecutive,
            breaking_);
        ComposeProfile& p = *pending_profile_;
        p.composed = breaking_.composed_paragraphs > before.composed_paragraphs ? 1 : 0;
        for (int reason = 1; reason < 4; ++reason)
            if (breaking_.declines_by_reason[reason] > before.declines_by_reason[reason])
                p.declined = reason;
        p.lines = lines.size();
        p.nodes = breaking_.breaker_nodes - before.breaker_nodes;
        p.widths = breaking_.breaker_widths - before.breaker_widths;
        take_breaking_cost(p, profile_, cost);
        if (prep_ && prep_->result) log_profile(lines.size());  // stored for the preparer
        return lines;
    }

    // Writes the pending profile line of the paragraph just broken with `placed` lines placed.
    void log_profile(std::size_t placed) {
        if (!pending_profile_) return;
        pending_profile_->placed = placed;
        compose_profile_log(*pending_profile_);
        pending_profile_.reset();
    }

    void compose_wrapped(AreaReflow& result) {
        WrapComposition c;
        c.text = &text_;
        c.attrs = &attrs_;
        c.font = &attrs_.font;
        c.font_size = attrs_.font.size;
        c.default_leading = attrs_.leading;
        c.content_top = box_.top;
        c.content_left = box_.left;
        c.content_width = box_.width;
        c.bottom = box_.bottom() + 0.01;
        c.min_span_width = std::max(attrs_.font.size, 1.0);
        c.measure = &ctx_;
        c.measure_fn = &measure_;
        c.default_hyphen_width = default_hyphen_;
        compose_wrapped_area(c, 0, 0, 0);
        // The wrap record keeps its overflow offset as a size_t: justification reads a copy
        // kept current after every composition.
        std::uint64_t overflow = c.overflow_offset;
        WrapRecomposition again;
        again.compose = [&c, &overflow](double shift, double line_extra, double paragraph_extra) {
            compose_wrapped_area(c, shift, line_extra, paragraph_extra);
            overflow = c.overflow_offset;
        };
        again.lines = &c.lines;
        again.overflow_offset = &overflow;
        again.first_baseline = &c.first_baseline;
        result.vertical_justification = justify_wrapped_area(again, attrs_, box_);
        if (prep_) {
            // Lines beside obstacles depend on where the bottom lies in ways the baselines do
            // not tell: the result holds for this bottom only.
            const double bottom = c.bottom;
            prep_->fit_low = std::max(prep_->fit_low, bottom);
            prep_->fit_high = std::min(
                prep_->fit_high, std::nextafter(bottom, std::numeric_limits<double>::infinity()));
        }

        setups_.assign(c.setups.begin(), c.setups.end());
        drops_ = c.drop_caps;
        tabbed_.clear();
        soft_hyphens_.assign(c.setups.size(), c.soft_hyphen_seen);
        ParagraphFinder finder(&text_);
        for (std::size_t i = 0; i < c.setups.size() && finder.paragraph_bounds_through(i); ++i)
            tabbed_.push_back(tabbed_paragraph(text_, c.setups[i], finder.start(i), finder.end(i)));
        if (c.overflowed) stop_at(c.overflow_offset);
        breaking_.complex_script_cuts += c.counters.in_word_breaks;
        breaking_.kinsoku_moves += c.counters.kinsoku_moves;
        breaking_.kinsoku_failures += c.counters.kinsoku_failures;
        breaking_.hanging_characters += c.counters.hung_punctuation;
        breaking_.character_cuts += c.counters.emergency_breaks;
        result.counters.fallback_bands += c.counters.fallback_bands;
        finish(result, c.lines, c.first_baseline);
    }

    void stop_at(std::uint64_t offset) {
        overflowed_ = true;
        overflow_offset_ = offset;
    }

    void finish(AreaReflow& result, const std::vector<ComposedLine>& placed,
                double first_baseline) {
        if (placer_.overflowed) stop_at(placer_.overflow_offset);
        result.pulled_back_lines = placer_.pulled_back;
        result.unmet_keeps = placer_.unmet_keeps;
        AreaComposeCounters& k = result.counters;
        k.composed_paragraphs = breaking_.composed_paragraphs;
        k.declined_paragraphs = breaking_.declined_paragraphs;
        k.complex_script_breaks = breaking_.complex_script_cuts;
        k.character_cuts = breaking_.character_cuts;
        k.kinsoku_moves = breaking_.kinsoku_moves;
        k.kinsoku_failures = breaking_.kinsoku_failures;
        k.hanging_characters = breaking_.hanging_characters;
        k.baseline_grid_snaps = placer_.counters.baseline_grid_snaps;
        k.frame_grid_snaps = placer_.counters.frame_grid_snaps;
        result.cost.piece_cache_hits = profile_.range_cache_hits;
        result.cost.piece_cache_misses = profile_.range_cache_misses;
        result.cost.breaker_nodes = breaking_.breaker_nodes;
        result.cost.breaker_largest_active = profile_.breaker_largest_active;

        std::vector<OutputParagraph> paragraphs(setups_.size());
        for (std::size_t i = 0; i < setups_.size(); ++i) {
            paragraphs[i].setup = &setups_[i];
            if (i < drops_.size()) paragraphs[i].drop_cap = drop_cap_of(drops_[i]);
            paragraphs[i].tabbed = i < tabbed_.size() && tabbed_[i];
            paragraphs[i].soft_hyphens = i < soft_hyphens_.size() && soft_hyphens_[i];
        }
        ctx_.soft_hyphen_seen = true;
        OutputContext out;
        out.text = &text_;
        out.attrs = &attrs_;
        out.measure = &measure_;
        out.paragraphs = &paragraphs;
        out.content_left = box_.left;
        out.space_width = measure_ ? measure_(" ", attrs_.font) : 0;
        out.range_width = [this](std::size_t s, std::size_t e) {
            return measure_area_range(ctx_, s, e);
        };
        out.hyphen_width_at = [this](std::size_t u) { return hyphen_width_at(walk_, u); };
        out.font_at = [this](std::size_t offset) {
            return hooks_ && hooks_->font_at ? hooks_->font_at(hooks_->base_offset + offset)
                                             : attrs_.font;
        };
        out.grid_characters = grid_characters_;
        build_output_lines(out, placed, result);

        if (placed.empty()) {
            const ParaSetup first = setups_.empty() ? paragraph_attrs(attrs_, 0) : setups_.front();
            AreaTspan line;
            line.x = box_.left + first.indent_left + first.indent_first;
            line.y = box_.top + first_baseline - attrs_.baseline_shift;
            line.line_font_size = line.font_size = attrs_.font.size;
            line.line_height = attrs_.leading;
            result.lines.push_back(std::move(line));
            result.placeholder = true;
        }
    }

    const std::string& text_;
    const AreaFrame& frame_;
    const AreaAttrs& attrs_;
    const AreaMeasureFn& measure_;
    const AreaStyleHooks* hooks_;
    ParaPrepIO* prep_;
    AreaParaMemo* memo_;
    std::int32_t context_ = -2;
    bool context_known_ = false;
    AreaContentBox box_;
    LinePlacer placer_;
    bool frame_grid_ = false;
    bool grid_characters_ = false;
    double default_hyphen_ = 0;

    RangeMeasureContext ctx_;
    ComposeProfile profile_;  // cheap counters, kept for every composition
    std::optional<ComposeProfile> pending_profile_;  // the paragraph's line, when profiling
    PieceWidthTable pieces_{&ctx_, &profile_};
    ExactWidthContext exact_;
    FitTests fits_{pieces_, exact_};
    BreakWalk walk_;
    BreakingCounters breaking_;

    std::deque<ParaSetup> setups_;  // stable addresses: placed lines refer to them
    std::vector<DropCapRecord> drops_;
    std::vector<bool> tabbed_;
    std::vector<bool> soft_hyphens_;
    std::vector<std::uint64_t> line_counts_;
    bool overflowed_ = false;
    std::uint64_t overflow_offset_ = 0;
};

}  // namespace

std::uint64_t refused_prepared_paragraphs() {
    return prepared_counts().refused.load(std::memory_order_relaxed);
}

std::uint64_t verified_prepared_paragraphs() {
    return prepared_counts().verified.load(std::memory_order_relaxed);
}

std::uint64_t differing_prepared_paragraphs() {
    return prepared_counts().differed.load(std::memory_order_relaxed);
}

AreaReflow reflow_area_horizontal(const std::string& text, const AreaFrame& frame,
                                  const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                  const AreaStyleHooks* hooks, ParaPrepIO* prep,
                                  AreaParaMemo* memo) {
    AreaWalk walk(text, frame, attrs, measure, hooks, prep, memo);
    return walk.run();
}

}  // namespace svgscene
