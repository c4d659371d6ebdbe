#include "text/layout/line_finisher.h"

#include <algorithm>

namespace idml::proxy {

bool LineFinisher::needs_finishing(const LayoutLine& line, std::uint64_t paragraph) const {
    if (paragraph < layout_.paragraphs.size() && layout_.paragraphs[paragraph].is_right_to_left())
        return true;
    // Right-to-left scripts and the directional marks all lie beyond the two-byte Latin, Greek
    // and Cyrillic sequences; text without such a byte is never reordered.
    const bool far_bytes = std::any_of(line.text.begin(), line.text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0xD6;
    });
    if (far_bytes) return true;
    for (const RunRange& piece : line.style_runs)
        if (piece.run < layout_.runs.size() &&
            direction_code(layout_.runs[piece.run].attrs.character_direction) != 0)
            return true;
    return false;
}

void LineFinisher::finish(LayoutLine& line, std::uint64_t paragraph) {
    if (!needs_finishing(line, paragraph)) return;
    if (!contexts_made_) {
        contexts_made_ = true;
        contexts_.reserve(layout_.runs.size());
        for (std::size_t r = 0; r < layout_.runs.size(); ++r)
            contexts_.push_back(
                {layout_.run_starts[r], layout_.runs[r].paragraph, layout_.runs[r].attrs});
    }
    line.spans.clear();
    for (const RunRange& piece : line.style_runs)
        line.spans.push_back({static_cast<std::int64_t>(piece.run), piece.start, piece.end});
    static const svgscene::AreaMeasureFn no_measure;
    finish_line(line, line.start, layout_.text, layout_.run_starts, contexts_, layout_.paragraphs,
                paragraph, measure_ ? *measure_ : no_measure, levels_);
}

}  // namespace idml::proxy
