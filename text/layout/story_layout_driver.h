#pragma once
// The one entry through which the program lays a story out over its chain of threaded frames:
// one layout pass wrapped in the line-style loop, the footnote loop and column balancing. The
// projector, the page-item projection, the frame commands and the contents generation call it,
// on any thread; all per-call context is thread-local.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "text/layout/layout_sink.h"
#include "text/layout/story_layout.h"
#include "text/shaping/area_font.h"
#include "text/story/line_styles.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// Lays `story` out over its frames. A story without an element, or a call without a measuring
// function, gives a layout that is not composed. With use_style_memo the call resolves styles
// through a memo of this thread (the caller's standing memo when one is lent, else one of its
// own); a nested call keeps the outer call's memo. `layout_sink` (may be null) is installed in
// this thread's sink slot for the duration of the call.
[[nodiscard]] StoryLayout layout_story(DocModel& document, const StoryModel& story,
                                       const svgscene::AreaMeasureFn& measure, bool use_style_memo,
                                       const LayoutSink* layout_sink);

// The footnote loop: repeats the line-style loop until the heights reserved for footnotes stop
// changing, at most six layouts. `frame_limits`: one lowest bottom per frame (+inf: none).
[[nodiscard]] StoryLayout layout_with_footnotes(DocModel& document, const StoryModel& story,
                                                const svgscene::AreaMeasureFn& measure,
                                                bool use_style_memo,
                                                const std::vector<double>* frame_limits);

// The line-style loop: one pass, and a second with the spans of line-dependent styles when some
// paragraph carries them. `footnote_reserves`: one height per cell.
[[nodiscard]] StoryLayout layout_with_line_styles(DocModel& document, const StoryModel& story,
                                                  const svgscene::AreaMeasureFn& measure,
                                                  bool use_style_memo,
                                                  const std::vector<double>* footnote_reserves,
                                                  const std::vector<double>* frame_limits);

// The frame limits that balance the columns of the last frame holding text, empty when nothing
// is balanced; `balanced` and `skipped` count the frames clamped and the candidates refused.
[[nodiscard]] std::vector<double> column_balance_limits(const StoryLayout& layout,
                                                        DocModel& document,
                                                        const svgscene::AreaMeasureFn& measure,
                                                        std::uint64_t& balanced,
                                                        std::uint64_t& skipped);

// One layout pass of the story (story_layout_pass.cpp). Every optional input may be null.
[[nodiscard]] StoryLayout layout_story_once(DocModel& document, const StoryModel& story,
                                            const svgscene::AreaMeasureFn& measure,
                                            bool use_style_memo,
                                            const std::vector<StyleSpan>* style_spans,
                                            const std::vector<double>* footnote_reserves,
                                            const std::vector<double>* frame_limits);

}  // namespace idml::proxy
