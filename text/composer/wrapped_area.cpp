// Composition of an area around its text-wrap obstacles, band by band and span by span.
#include "text/composer/wrapped_area.h"

#include <algorithm>
#include <cmath>

#include "text/composer/area_text_scan.h"
#include "text/composer/character_classes.h"
#include "text/composer/kinsoku_rules.h"
#include "text/composer/tab_segments.h"
#include "text/composer/tab_stop_finder.h"
#include "text/composer/utf8_positions.h"

namespace svgscene {
namespace {

// The smallest step of the band search: a leading too small to make progress (a hostile
// "1e-9") still leaves the search bounded by the area's height.
constexpr double kMinBandStep = 0.01;

struct Word {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t forced_end = 0;  // after the U+2028 that ends the word, else 0
};

struct Band {
    double baseline = 0;
    std::vector<std::pair<double, double>> spans;
};

std::vector<Word> scan_words(const std::string& text, std::size_t from, std::size_t to,
                             bool& soft_hyphen) {
    std::vector<Word> words;
    std::size_t i = from;
    while (i < to) {
        i = skip_breaking_spaces(text, i, to);
        if (i >= to) break;
        Word w;
        w.start = i;
        while (i < to && breaking_space_length(text, i) == 0 && !is_line_separator_at(text, i)) {
            if (soft_hyphen_at(text, i)) soft_hyphen = true;
            i = utf8_next(text, i);
        }
        w.end = std::min(i, to);
        if (i < to && is_line_separator_at(text, i)) {
            i += 3;
            w.forced_end = i;
        }
        words.push_back(w);
    }
    return words;
}

class WrapRun {
public:
    WrapRun(WrapComposition& c, double top, double extra_line, double extra_paragraph)
        : c_(c),
          text_(*c.text),
          attrs_(*c.attrs),
          top_(top),
          extra_line_(extra_line),
          extra_paragraph_(extra_paragraph),
          pieces_(c.measure),
          fits_(pieces_, exact_),
          finder_(c.text) {
        exact_.measure = c.measure;
        fits_.verify = false;
    }

    void run();

private:
    [[nodiscard]] double width(std::size_t a, std::size_t b) const {
        return measure_area_range(*c_.measure, a, b);
    }
    [[nodiscard]] std::vector<std::pair<double, double>> spans_at(double baseline,
                                                                  double leading);
    // Composes paragraph i; false when the composition must stop.
    bool paragraph(std::size_t i);

    WrapComposition& c_;
    const std::string& text_;
    const AreaAttrs& attrs_;
    double top_, extra_line_, extra_paragraph_;
    ExactWidthContext exact_;
    PieceWidthTable pieces_;
    FitTests fits_;
    ParagraphFinder finder_;
    double cursor_ = 0;  // baseline of the last band used
    bool placed_ = false;
    double last_space_after_ = 0;
    std::int32_t consecutive_hyphens_ = 0;
};

std::vector<std::pair<double, double>> WrapRun::spans_at(double baseline, double leading) {
    ++c_.counters.band_queries;
    const ParaSetup& setup = c_.active_setup;
    double top = 0, bottom = 0;
    TouchCounts touching = TouchCounts::no;
    if (attrs_.leading_band) {
        top = baseline - leading;
        bottom = baseline;
        touching = TouchCounts::yes;
    } else {
        top = baseline - 0.8 * c_.font_size;
        bottom = top + leading;
    }
    auto spans = free_spans(attrs_.wrap_shapes, top, bottom, c_.content_left + setup.indent_left,
                            c_.content_left + c_.content_width - setup.indent_right, touching);
    std::erase_if(spans, [&](const auto& s) { return s.second - s.first < c_.min_span_width; });
    return spans;
}

void WrapRun::run() {
    c_.first_baseline =
        first_baseline_for_area(attrs_, *c_.font, c_.font_size, c_.default_leading);
    cursor_ = c_.first_baseline + c_.content_top + top_;
    // An empty area text holds no paragraph to place here.
    if (text_.empty()) return;
    for (std::size_t i = 0; finder_.paragraph_bounds_through(i); ++i)
        if (!paragraph(i)) return;
}

bool WrapRun::paragraph(std::size_t i) {
    const std::size_t ps = finder_.start(i);
    const std::size_t pe = finder_.end(i);
    c_.setups.push_back(paragraph_attrs(attrs_, i));
    c_.active_setup = c_.setups.back();
    const ParaSetup& setup = c_.active_setup;
    if ((setup.break_before || setup.start_break) && placed_) {
        c_.overflowed = true;
        c_.overflow_offset = ps;
        return false;
    }
    DropCapRecord drop;
    if ((i > 0 || !attrs_.continued) && c_.measure_fn)
        drop = drop_cap_record(text_, ps, pe, setup, *c_.font, c_.font_size, *c_.measure_fn);
    c_.drop_caps.push_back(drop);
    c_.paragraph_slots.push_back(0.0);

    // A leading that is not a finite positive number counts as automatic.
    const double o = paragraph_leading(setup, c_.font_size);
    const double step = std::max(o, kMinBandStep);
    double marker_shift = 0;
    if (drop.enabled && setup.has_marker()) {
        const double start = c_.content_left + setup.indent_left + setup.indent_first;
        marker_shift = place_list_marker(setup, c_.content_left, start).text_start - start;
    }

    bool soft = false;
    const std::size_t from = drop.enabled ? drop.end : ps;
    const std::vector<Word> words = scan_words(text_, from, pe, soft);
    if (soft) c_.soft_hyphen_seen = true;
    c_.measure->setup = &c_.active_setup;
    c_.measure->soft_hyphen_seen = c_.soft_hyphen_seen;
    exact_.setup = &c_.active_setup;
    BreakWalk walk;
    walk.text = &text_;
    walk.attrs = &attrs_;
    walk.measure = c_.measure;
    walk.setup = &c_.active_setup;
    walk.paragraph_has_soft_hyphen = soft;
    walk.default_hyphen_width = c_.default_hyphen_width;
    const KinsokuSpec& kinsoku = setup.kinsoku;

    std::size_t s = from;
    bool first_line = true;
    std::size_t k = 0;
    std::size_t wi = 0;
    bool ended = false;
    while (!ended) {
        double L = 0;
        if (placed_) {
            L = cursor_ + o + extra_line_;
            if (first_line) L += last_space_after_ + setup.space_before + extra_paragraph_;
        } else {
            c_.first_baseline = first_baseline_for_area(attrs_, *c_.font, c_.font_size, o);
            L = c_.first_baseline + c_.content_top + top_;
            placed_ = true;
        }
        std::optional<Band> remembered;
        std::optional<Band> found;
        while (L <= c_.bottom) {
            auto spans = spans_at(L, o);
            if (!spans.empty()) {
                if (!remembered) remembered = Band{L, spans};
                bool room = true;
                // Lines beside the drop cap below the bottom cannot be placed here anyway; not
                // asking for them keeps a drop cap of absurdly many lines from stalling.
                if (first_line && drop.enabled && drop.lines > 1)
                    for (std::int32_t j = 1; j < drop.lines && room && L + j * o <= c_.bottom; ++j)
                        room = !spans_at(L + j * o, o).empty();
                if (room) {
                    found = Band{L, std::move(spans)};
                    break;
                }
            }
            L += step;
        }
        if (!found) {
            if (!remembered) {
                c_.overflowed = true;
                c_.overflow_offset = s;
                return false;
            }
            found = std::move(remembered);
            ++c_.counters.fallback_bands;
        }
        cursor_ = found->baseline;

        for (std::size_t j = 0; j < found->spans.size() && !ended; ++j) {
            const auto [x0, x1] = found->spans[j];
            const bool last_span = j + 1 == found->spans.size();
            double q = 0;
            if (drop.enabled && k < static_cast<std::size_t>(std::max(drop.lines, 0)))
                q = k == 0 ? drop.width : setup.indent_first + marker_shift + drop.width;
            double start_x = x0 + q + (first_line ? setup.indent_first : 0);
            MarkerPlacement marker;
            const bool with_marker = first_line && setup.has_marker();
            if (with_marker) {
                marker = place_list_marker(setup, c_.content_left, x0 + setup.indent_first);
                start_x = q + marker.text_start;
            }
            const double R = std::max(x1 - start_x, 1.0);

            ComposedLine line;
            line.paragraph = i;
            line.first_in_paragraph = first_line;
            line.baseline = cursor_;
            line.font_size = c_.font_size;
            line.leading = o;
            line.left = start_x;
            line.right = x1;
            line.line_in_paragraph = k;
            if (with_marker) {
                line.marker_text = setup.marker.text;
                line.marker_x = marker.marker_x;
                line.marker_anchor = marker.marker_anchor;
            }
            if (words.empty()) {
                line.last_in_paragraph = true;
                line.start = ps;
                line.next_start = line.content_end = pe;
                line.right = x1 - setup.last_line_indent;
                c_.lines.push_back(line);
                last_space_after_ = setup.space_after;
                ended = true;
                break;
            }
            if (!last_span && wi < words.size() && width(s, words[wi].end) > R) continue;

            line.start = s;
            std::size_t content_end = s;
            std::size_t next = s;
            std::size_t count = 0;
            bool hyphenated = false;
            while (wi < words.size()) {
                const Word& w = words[wi];
                const bool last_word = wi + 1 == words.size();
                const double Y = width(s, w.end);
                const double e = last_word ? setup.last_line_indent : 0;
                if (count > 0 && Y > R - e) {
                    next = w.start;
                    const std::vector<std::size_t>& positions =
                        dictionary_breaks(walk, w.start, w.end);
                    if (!positions.empty()) {
                        if (auto p = fits_.last_fitting_break(positions, s, R, w.start, first_line)) {
                            next = content_end = *p;
                            ++count;
                            ++c_.counters.in_word_breaks;
                        }
                    } else {
                        const HyphenationChoice choice = choose_hyphenation_break(
                            walk, fits_, w.start, w.end, s, R, last_word, consecutive_hyphens_);
                        if (choice.offset) {
                            next = content_end = *choice.offset;
                            hyphenated = choice.hyphen;
                            ++count;
                        }
                    }
                    break;
                }
                if (count == 0 && Y > R) {
                    // Emergency: as many characters as fit, at least one.
                    const std::size_t base = std::max(s, w.start);
                    std::size_t b = std::min(utf8_next(text_, base), w.end);
                    while (b < w.end) {
                        const std::size_t nb = std::min(utf8_next(text_, b), w.end);
                        if (width(s, nb) > R) break;
                        b = nb;
                    }
                    if (b < w.end) {
                        std::size_t brk = b;
                        const std::vector<std::size_t>& positions =
                            dictionary_breaks(walk, w.start, w.end);
                        if (!positions.empty()) {
                            std::optional<std::size_t> back;
                            for (const std::size_t p : positions)
                                if (p > base && p <= b) back = p;
                            if (back) {
                                brk = *back;
                                ++c_.counters.in_word_breaks;
                            } else {
                                ++c_.counters.emergency_breaks;
                            }
                        } else {
                            std::size_t at = b;
                            if (kinsoku.hang_type != 0 &&
                                kinsoku_hanging(kinsoku, decode_utf8_checked(text_, b))) {
                                const std::size_t past = utf8_next(text_, b);
                                if (past <= w.end) {
                                    at = past;
                                    ++c_.counters.hung_punctuation;
                                }
                            }
                            const auto adjusted = kinsoku_adjust_break(text_, base, at, w.end, kinsoku);
                            if (adjusted) {
                                if (*adjusted != at) ++c_.counters.kinsoku_moves;
                                brk = *adjusted;
                            } else {
                                ++c_.counters.kinsoku_failures;
                                brk = at;
                            }
                            if (brk <= base || brk > w.end) brk = b;
                        }
                        if (brk < w.end) {
                            next = content_end = brk;
                            count = 1;
                            break;
                        }
                    }
                }
                content_end = w.end;
                ++count;
                ++wi;
                if (w.forced_end != 0) {
                    next = w.forced_end;
                    line.forced_break = true;
                    break;
                }
                if (wi == words.size()) {
                    next = pe;
                    line.last_in_paragraph = true;
                    break;
                }
            }
            line.next_start = next;
            line.content_end = content_end;
            line.word_count = count;
            line.hyphenated = hyphenated;
            consecutive_hyphens_ = hyphenated ? consecutive_hyphens_ + 1 : 0;
            if (line.last_in_paragraph) line.right = x1 - setup.last_line_indent;
            c_.lines.push_back(std::move(line));
            last_space_after_ = setup.space_after;
            first_line = false;
            if (c_.lines.back().last_in_paragraph) {
                ended = true;
            } else {
                s = next;
            }
        }
        ++k;
    }
    return true;
}

}  // namespace

void compose_wrapped_area(WrapComposition& c, double top_offset, double extra_line,
                          double extra_paragraph) {
    c.setups.clear();
    c.drop_caps.clear();
    c.paragraph_slots.clear();
    c.soft_hyphen_seen = false;
    c.lines.clear();
    c.overflowed = false;
    c.overflow_offset = c.text ? c.text->size() : 0;
    if (!c.text || !c.attrs || !c.font || !c.measure) return;
    c.measure->soft_hyphen_seen = false;
    WrapRun(c, top_offset, extra_line, extra_paragraph).run();
}

bool fits_with_top_offset(WrapComposition& c, double offset) {
    compose_wrapped_area(c, offset, 0, 0);
    return c.lines.size() == c.expected_lines && c.overflow_offset == c.expected_overflow;
}

ParaSetup paragraph_setup_at(const WrapComposition& c, std::size_t i) {
    if (i < c.setups.size()) return c.setups[i];
    return paragraph_attrs(*c.attrs, i);
}

}  // namespace svgscene
