// The run list's style hooks: range widths piece by piece, shaped stretches and their caches.
#include "text/composer/run_hooks.h"

#include <algorithm>
#include <cstdio>

#include "text/composer/annotations.h"
#include "text/composer/area_text_scan.h"
#include "text/composer/composer_switches.h"
#include "text/composer/run_queries.h"
#include "text/composer/spacing_values.h"

namespace svgscene {
namespace {

const AreaFont& default_font() {
    static const AreaFont* font = new AreaFont();  // "sans-serif", 16; lives with the process
    return *font;
}

}  // namespace

bool run_allows_stretch(const AreaRun& run) {
    return !run.inline_object && run.font.kern_value == 0 &&
           !annotation_has_content(run.font.annotation);
}

RunHooks::RunHooks(const std::string& text, const std::vector<std::size_t>& run_starts,
                   const std::vector<AreaRun>& runs, const AreaMeasureFn& measure, bool rich)
    : log([](const std::string& line) { std::fputs(line.c_str(), stderr); }),
      text_(&text),
      run_starts_(&run_starts),
      runs_(&runs),
      measure_(&measure) {
    run_lookup_.rehash(16);
    run_lookup_.max_load_factor(1.0f);
    width_cache_.rehash(8);
    width_cache_.max_load_factor(1.0f);
    has_annotations = false;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const AreaRun& run = runs[r];
        if (annotation_has_content(run.font.annotation)) has_annotations = true;
        if (!run.font.no_break || r + 1 >= run_starts.size()) continue;
        const std::size_t s = run_starts[r];
        const std::size_t e = run_starts[r + 1];
        if (s >= e) continue;
        if (!no_break_ranges.empty() && no_break_ranges.back().second == s) {
            no_break_ranges.back().second = e;
        } else {
            no_break_ranges.emplace_back(s, e);
        }
    }
    if (!rich) return;
    segment_ = direct_shaping_measure(measure);
    measure_range = [this](std::size_t s, std::size_t e, const AreaFont& f) {
        return range_width(s, e, f);
    };
    line_height = [this](std::size_t s, std::size_t e, const AreaFont& f) {
        const std::vector<AreaRun>& rs = *runs_;
        if (rs.empty()) return f.size;
        double largest = 0;
        for (const RunPiece& p : runs_overlapping(*run_starts_, s, e)) {
            const AreaRun& run = rs[p.run];
            largest = std::max(largest, run.inline_object ? run.inline_height : run.font.size);
        }
        if (largest > 0) return largest;
        return rs[run_index_of(s)].font.size;
    };
    font_at = [this](std::size_t offset) {
        return runs_->empty() ? AreaFont() : (*runs_)[run_index_of(offset)].font;
    };
    font_ref_at = [this](std::size_t offset) -> const AreaFont& {
        return runs_->empty() ? default_font() : (*runs_)[run_index_of(offset)].font;
    };
    plain_range = [this](std::size_t s, std::size_t e) {
        return plain_range_check(RunListView{run_starts_, runs_}, s, e);
    };
    same_run = [this](std::size_t a, std::size_t b) { return run_index_of(a) == run_index_of(b); };
    run_key = [this](std::size_t s, std::size_t e, AreaRunKey& key) {
        return fill_run_key(RunListView{run_starts_, runs_}, s, e, key);
    };
}

void RunHooks::rebase(std::uint64_t offset) {
    drop_stretches_ending_by(offset);
    std::erase_if(run_lookup_, [&](const auto& entry) { return entry.first < offset; });
    base_offset = offset;
}

void RunHooks::drop_widths_before(std::size_t offset) {
    std::erase_if(width_cache_, [&](const auto& entry) { return entry.first.first < offset; });
}

void RunHooks::drop_stretches_ending_by(std::size_t offset) {
    while (!stretches_.empty() && stretches_.begin()->second.end <= offset) {
        if (cursor_valid_ && cursor_ == stretches_.begin()) cursor_valid_ = false;
        stretches_.erase(stretches_.begin());
    }
}

std::size_t RunHooks::run_index_of(std::size_t offset) const {
    const std::vector<AreaRun>& runs = *runs_;
    if (runs.empty()) return 0;
    if (const auto it = run_lookup_.find(offset); it != run_lookup_.end()) return it->second;
    const std::vector<std::size_t>& starts = *run_starts_;
    std::size_t index = runs.size() - 1;
    // The last start not after the offset, when the offset lies before that run's end.
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    if (it != starts.begin()) {
        const std::size_t r = static_cast<std::size_t>(it - starts.begin()) - 1;
        if (r < runs.size() && r + 1 < starts.size() && offset < starts[r + 1]) index = r;
    }
    run_lookup_.emplace(offset, index);
    return index;
}

double RunHooks::plain_piece_width(std::size_t r, std::size_t s, std::size_t e) {
    const AreaRun& run = (*runs_)[r];
    const std::string& text = *text_;
    const std::size_t cut = std::min(e, text.size());
    const std::string piece = s < cut ? text.substr(s, cut - s) : std::string();
    const bool at_run_start = s == (*run_starts_)[r];
    double width = 0;
    if (*measure_) {
        if (run.font.kern_value != 0 && !at_run_start) {
            AreaFont plain = run.font;
            plain.kern_value = 0;
            width = (*measure_)(piece, plain);
        } else {
            width = (*measure_)(piece, run.font);
        }
    }
    // Warichu widens every piece of its run; ruby and marks only the piece they begin in.
    const auto& annot = run.font.annotation;
    if (annot && annotation_has_content(*annot) && (warichu_has_content(*annot) || at_run_start))
        width = annotated_extent(*annot, piece, run.font, *measure_, width, nullptr, nullptr);
    return width;
}

double RunHooks::range_width(std::size_t start, std::size_t end, const AreaFont&) {
    bool tried_stretch = false;
    if (segment_ && start < end && !runs_->empty()) {
        const std::size_t r = run_index_of(start);
        const std::vector<std::size_t>& starts = *run_starts_;
        if (r + 1 < starts.size() && end <= starts[r + 1] && run_allows_stretch((*runs_)[r])) {
            tried_stretch = true;
            double w = 0;
            if (stretch_width_checked(r, start, end, w)) return w;
        }
    }
    const auto key = std::make_pair(start, end);
    if (const auto it = width_cache_.find(key); it != width_cache_.end()) return it->second;
    double sum = 0;
    for (const RunPiece& p : runs_overlapping(*run_starts_, start, end)) {
        if (p.run >= runs_->size()) continue;
        const AreaRun& run = (*runs_)[p.run];
        if (run.inline_object) {
            if (p.start == (*run_starts_)[p.run]) sum += run.inline_width;
            continue;
        }
        if (segment_ && !tried_stretch && run.font.kern_value == 0 &&
            !annotation_has_content(run.font.annotation)) {
            double w = 0;
            if (stretch_width_checked(p.run, p.start, p.end, w)) {
                sum += w;
                continue;
            }
        }
        sum += plain_piece_width(p.run, p.start, p.end);
    }
    width_cache_.emplace(key, sum);
    return sum;
}

bool RunHooks::stretch_width(std::size_t run, std::size_t start, std::size_t end, double& out) {
    if (!segment_ || run >= runs_->size() || run + 1 >= run_starts_->size()) return false;
    auto covers = [&](const std::map<std::size_t, Stretch>::iterator& it) {
        return it->second.start <= start && start < it->second.end;
    };
    std::map<std::size_t, Stretch>::iterator entry = stretches_.end();
    if (cursor_valid_ && covers(cursor_)) {
        entry = cursor_;
    } else {
        auto it = stretches_.upper_bound(start);
        if (it != stretches_.begin()) {
            --it;
            if (covers(it)) entry = it;
        }
    }
    if (entry == stretches_.end()) {
        const std::string& text = *text_;
        const std::size_t run_start = (*run_starts_)[run];
        const std::size_t run_end = std::min((*run_starts_)[run + 1], text.size());
        std::size_t s = start;
        while (s > run_start && text[s - 1] != '\n') --s;
        std::size_t e = run_end;
        const std::size_t nl = text.find('\n', start);
        if (nl != std::string::npos && nl < e) e = nl;
        if (start >= e) return false;
        auto [it, inserted] = stretches_.try_emplace(s);
        if (inserted) {
            bool shaped = false;
            it->second.start = s;
            it->second.end = e;
            it->second.shaped = (*segment_)(text.data() + s, e - s, (*runs_)[run].font, &shaped);
        }
        entry = it;
    }
    cursor_ = entry;
    cursor_valid_ = true;
    const Stretch& st = entry->second;
    if (st.end < end || !st.shaped) return false;
    return st.shaped->range_width(start - st.start, end - st.start, &out);
}

bool RunHooks::stretch_width_checked(std::size_t run, std::size_t start, std::size_t end,
                                     double& out) {
    double width = 0;
    if (!stretch_width(run, start, end, width)) return false;
    if (shape_verify_enabled() && *measure_) {
        const std::string& text = *text_;
        const std::size_t cut = std::min(end, text.size());
        const double measured =
            start < cut ? (*measure_)(text.substr(start, cut - start), (*runs_)[run].font) : 0.0;
        if (measured != width && log) {
            char head[160];
            std::snprintf(head, sizeof head, "shape-verify: [%zu,%zu) stretch=%.9f measured=%.9f \"",
                          start, end, width, measured);
            const std::size_t shown = std::min({end - start, std::size_t{60},
                                                start < text.size() ? text.size() - start : 0});
            log(head + text.substr(std::min(start, text.size()), shown) + "\"\n");
        }
    }
    out = width;
    return true;
}

}  // namespace svgscene
