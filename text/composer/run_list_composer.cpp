#include "text/composer/run_list_composer.h"

#include <algorithm>

namespace svgscene {

namespace {

// The run text with its run boundaries, and the widths of its pieces.
class RunText {
public:
    RunText(const std::vector<AreaRun>& runs, const AreaMeasureFn& measure) : measure_(measure) {
        starts_.reserve(runs.size() + 1);
        for (const AreaRun& run : runs) {
            starts_.push_back(text_.size());
            text_ += run.text;
            fonts_.push_back(&run.font);
        }
        starts_.push_back(text_.size());
    }

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] const std::vector<std::uint64_t>& starts() const { return starts_; }

    [[nodiscard]] const AreaFont& font_at(std::size_t offset) const {
        static const AreaFont fallback;
        if (fonts_.empty()) return fallback;
        const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, offset);
        const auto run = static_cast<std::size_t>(after - starts_.begin());
        return *fonts_[run == 0 ? 0 : run - 1];
    }

    // Each run's part of [start, end) measured in that run's font.
    [[nodiscard]] double width(std::size_t start, std::size_t end) const {
        if (!measure_ || start >= end) return 0;
        double w = 0;
        std::size_t at = start;
        while (at < end) {
            const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, at);
            const auto run = static_cast<std::size_t>(after - starts_.begin()) - 1;
            const std::size_t stop = std::min<std::size_t>(end, starts_[run + 1]);
            if (stop <= at) break;
            w += measure_(text_.substr(at, stop - at), *fonts_[run]);
            at = stop;
        }
        return w;
    }

    // The largest font size over [start, end), at least the size at start.
    [[nodiscard]] double largest_size(std::size_t start, std::size_t end) const {
        double size = font_at(start).size;
        if (fonts_.empty()) return size;
        const auto after = std::upper_bound(starts_.begin(), starts_.end() - 1, start);
        for (auto r = static_cast<std::size_t>(after - starts_.begin()) - 1;
             r + 1 < starts_.size() && starts_[r] < end; ++r)
            if (starts_[r + 1] > start) size = std::max(size, fonts_[r]->size);
        return size;
    }

private:
    const AreaMeasureFn& measure_;
    std::string text_;
    std::vector<std::uint64_t> starts_;
    std::vector<const AreaFont*> fonts_;
};

bool is_space(char c) { return c == ' ' || c == '\t'; }

// The end of the line that starts at `pos` within `available` points: after the last whole word
// that fits, or after the first word when none does (a line always takes something).
std::size_t line_end(const RunText& text, std::size_t pos, double available) {
    const std::string& s = text.text();
    const std::size_t para_end = std::min(s.find('\n', pos), s.size());
    std::size_t end = pos;
    double width = 0;
    while (end < para_end) {
        std::size_t word_end = end;
        while (word_end < para_end && is_space(s[word_end])) ++word_end;
        while (word_end < para_end && !is_space(s[word_end])) ++word_end;
        const double piece = text.width(end, word_end);
        if (end > pos && width + piece > available) break;
        width += piece;
        end = word_end;
    }
    return end;
}

// Composes from `pos` into one area; returns where the area's text ends.
std::size_t compose_area(const RunText& text, std::size_t pos, const AreaFrame& frame,
                         const AreaAttrs& attrs, AreaReflow& out) {
    const std::string& s = text.text();
    const double top = frame.y + attrs.inset_top;
    const double bottom = frame.y + frame.height - attrs.inset_bottom;
    const double available = frame.width - attrs.inset_left - attrs.inset_right -
                             attrs.indent_left - attrs.indent_right;
    double y = top;
    while (pos < s.size()) {
        const std::size_t end = line_end(text, pos, available);
        const double size = text.largest_size(pos, end);
        const double height = attrs.auto_leading || !(attrs.leading > 0) ? size * 1.2 : attrs.leading;
        if (y + height > bottom + 1e-9) break;
        AreaTspan line;
        line.x = frame.x + attrs.inset_left + attrs.indent_left;
        line.y = y + 0.8 * std::max(size, 0.0);
        line.text_start = pos;
        line.text_end = end;
        line.text = s.substr(pos, end - pos);
        line.font_size = size;
        line.line_font_size = size;
        line.line_height = height;
        std::size_t next = end;
        while (next < s.size() && is_space(s[next])) ++next;
        if (next < s.size() && s[next] == '\n') ++next;
        line.next_start = next;
        out.lines.push_back(std::move(line));
        y += height;
        pos = next;
    }
    out.overflow_offset = pos;
    out.overflowed = pos < s.size();
    return pos;
}

}  // namespace

AreaRunsReflow reflow_area_runs(const std::vector<AreaRun>& runs,
                                const std::vector<AreaFrame>& frames,
                                const std::vector<AreaAttrs>& attrs, const AreaMeasureFn& measure,
                                const AreaRunsOptions* options, const AreaRunsProgress& progress) {
    const std::size_t start_index = options ? options->first_area : 0;
    const RunText text(runs, measure);
    AreaRunsReflow result;
    result.text = text.text();
    result.run_starts = text.starts();
    std::size_t pos = 0;
    static const AreaAttrs defaults;
    result.first_area = start_index;
    for (std::size_t i = start_index; i < frames.size(); ++i) {
        if (options && i > start_index && options->stop_hook && options->stop_hook(i)) {
            result.stopped_by_request = true;
            break;
        }
        AreaRunsReflow::AreaResult entry;
        entry.start = pos;
        entry.available = result.text.size() - pos;
        const std::size_t end =
            compose_area(text, pos, frames[i], i < attrs.size() ? attrs[i] : defaults, entry.reflow);
        pos = end;
        result.areas.push_back(std::move(entry));
        result.end_area = i + 1;
        if (progress) progress(i);
    }
    result.overset = pos < result.text.size();
    return result;
}

}  // namespace svgscene
