#pragma once
// Line styles by composed line, and the byte-by-byte merge of the three automatic style layers
// (line, nested, GREP: a later layer wins where spans overlap).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/story/style_lists.h"

namespace idml::proxy {

// The spans of a line-style list over the composed lines [start, end) of one paragraph.
[[nodiscard]] std::vector<StyleSpan> apply_line_styles(
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>& lines,
    const std::vector<LineStyle>& line_styles);

struct StyleSpanLayer {
    const std::vector<StyleSpan>* spans = nullptr;
    std::int32_t layer = 0;
};

// One stretch of bytes whose winning span is the same.
struct MergedStyleRun {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    const std::string* character_style = nullptr;
    std::int32_t layer = 0;
};

// Merged runs in byte order; bytes no span covers give no run.
[[nodiscard]] std::vector<MergedStyleRun> merge_style_spans(std::uint64_t text_length,
                                                            const std::vector<StyleSpanLayer>& layers);

}  // namespace idml::proxy
