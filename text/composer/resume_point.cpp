#include "text/composer/resume_point.h"

#include <algorithm>

namespace svgscene {

AreaRunsResume resume_point(const std::vector<AreaRunsEntry>& areas,
                            const std::vector<AreaAttrs>& attrs, std::size_t area,
                            const std::optional<AreaRunsResume>& earlier) {
    AreaRunsResume r;
    if (earlier) {
        r.text_offset = earlier->text_offset;
        r.carried = earlier->carried;
    } else if (!areas.empty()) {
        r.text_offset = areas.front().text_start;
    }
    const std::size_t until = std::min(area, areas.size());
    for (std::size_t i = 0; i < until; ++i) {
        const AreaRunsEntry& e = areas[i];
        const std::uint64_t consumed = std::min(e.text_length, e.reflow.overflow_offset);
        r.text_offset = e.text_start + consumed;
        if (consumed != 0 && i < attrs.size()) r.carried = attrs[i].value_b;
    }
    return r;
}

}  // namespace svgscene
