#pragma once
// Line finishing as the recording of cells applies it: only to lines that need it, with the
// story's range contexts made once per pass on first use. Used by the block flow's recording.

#include <cstdint>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/range_context.h"
#include "text/layout/story_layout.h"
#include "text/shaping/area_font.h"
#include "text/story/line_finishing.h"

namespace idml::proxy {

// Finishes recorded lines that need it (right-to-left text, directed runs): fills their context
// spans and lets line finishing add visual runs, diacritic offsets and kashidas. The range
// contexts are made the first time a line needs them. Lives for one pass.
class LineFinisher {
public:
    LineFinisher(const StoryLayout& layout, const svgscene::AreaMeasureFn* measure)
        : layout_(layout), measure_(measure) {}
    void finish(LayoutLine& line, std::uint64_t paragraph);

private:
    [[nodiscard]] bool needs_finishing(const LayoutLine& line, std::uint64_t paragraph) const;

    const StoryLayout& layout_;
    const svgscene::AreaMeasureFn* measure_;
    bool contexts_made_ = false;
    std::vector<RangeContext> contexts_;
    ParagraphLevelsCache levels_;
};

}  // namespace idml::proxy
