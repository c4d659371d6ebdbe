// Line-style spans and the layer merge. The merge marks bytes with the index of the span that
// owns them, so that the last span written wins, as a later layer must.
#include "text/story/line_styles.h"

#include <algorithm>

namespace idml::proxy {

std::vector<StyleSpan> apply_line_styles(
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& lines,
    const std::vector<LineStyle>& line_styles) {
    std::vector<StyleSpan> spans;
    if (lines.empty() || line_styles.empty()) return spans;
    const std::size_t count = line_styles.size();
    const std::int32_t r = line_styles.back().repeat_last;
    const bool repeats = r >= 1 && static_cast<std::size_t>(r) <= count;
    const std::size_t restart = repeats ? count - static_cast<std::size_t>(r) : 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (j < lines.size()) {
        if (i >= count) {
            if (!repeats) break;
            i = restart;
        }
        const LineStyle& style = line_styles[i];
        const std::size_t c = style.line_count < 1 ? 1 : static_cast<std::size_t>(style.line_count);
        for (std::size_t k = 0; k < c && j < lines.size(); ++k, ++j) {
            if (!style.character_style.empty() && lines[j].first < lines[j].second)
                spans.push_back({lines[j].first, lines[j].second, style.character_style});
        }
        ++i;
    }
    return spans;
}

std::vector<MergedStyleRun> merge_style_spans(std::uint64_t text_length,
                                              const std::vector<StyleSpanLayer>& layers) {
    std::vector<MergedStyleRun> runs;
    if (text_length == 0) return runs;
    struct Owner {
        const std::string* style;
        std::int32_t layer;
    };
    std::vector<Owner> owners;
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::vector<std::uint32_t> marks(static_cast<std::size_t>(text_length), kNone);
    for (const StyleSpanLayer& layer : layers) {
        if (layer.spans == nullptr) continue;
        for (const StyleSpan& span : *layer.spans) {
            if (span.character_style.empty() || span.start >= span.end || span.start >= text_length)
                continue;
            const auto id = static_cast<std::uint32_t>(owners.size());
            owners.push_back({&span.character_style, layer.layer});
            std::fill(marks.begin() + static_cast<std::ptrdiff_t>(span.start),
                      marks.begin() + static_cast<std::ptrdiff_t>(std::min(span.end, text_length)), id);
        }
    }
    std::size_t b = 0;
    while (b < marks.size()) {
        const std::uint32_t m = marks[b];
        std::size_t e = b + 1;
        while (e < marks.size() && marks[e] == m) ++e;
        if (m != kNone) runs.push_back({b, e, owners[m].style, owners[m].layer});
        b = e;
    }
    return runs;
}

}  // namespace idml::proxy
