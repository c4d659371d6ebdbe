#pragma once
// Which page holds each flow cell of a story's frame chain, for tables that place rows by page.

#include <cstdint>
#include <utility>
#include <vector>

#include "idml/model/story_frames.h"

namespace idml::proxy {

// One (page key, page number) per cell: keys count distinct pages from 1 in order of first use;
// the number is the page's Name read as a whole base-10 number, else -1. A cell whose frame has
// no bounds or lies on no page gets (~frame index, -1).
[[nodiscard]] std::vector<std::pair<std::int32_t, std::int32_t>> cell_page_identities(
    DocModel& model, const std::vector<StoryFrameArea>& cells);

}  // namespace idml::proxy
