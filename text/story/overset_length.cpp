// How much of a story no composed line holds.

#include <algorithm>

#include "text/layout/story_layout.h"

namespace idml::proxy {

std::uint64_t overset_length(const StoryLayout& layout) {
    if (!layout.composed || !layout.overset) return 0;
    std::uint64_t last_end = 0;
    for (const FrameLayout& frame : layout.frames)
        for (const LayoutLine& line : frame.lines) last_end = std::max(last_end, line.end);
    const std::uint64_t length = layout.text_length();
    return last_end < length ? length - last_end : 0;
}

std::uint64_t StoryLayoutResult::overset_length() const {
    return ok ? idml::proxy::overset_length(layout) : 0;
}

}  // namespace idml::proxy
