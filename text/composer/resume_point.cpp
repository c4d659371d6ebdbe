#include "text/composer/resume_point.h"

#include <algorithm>

namespace svgscene {

AreaRunsOptions resume_point(const std::vector<AreaRunsReflow::AreaResult>& areas,
                             const std::vector<AreaAttrs>& attrs, std::size_t area,
                             const AreaRunsOptions* earlier) {
    AreaRunsOptions r;
    r.first_area = area;
    if (earlier) {
        r.start_offset = earlier->start_offset;
        r.carried_page = earlier->carried_page;
    } else if (!areas.empty()) {
        r.start_offset = areas.front().start;
    }
    const std::size_t until = std::min(area, areas.size());
    for (std::size_t i = 0; i < until; ++i) {
        const AreaRunsReflow::AreaResult& e = areas[i];
        const std::uint64_t consumed = std::min(e.available, e.reflow.overflow_offset);
        r.start_offset = e.start + consumed;
        if (consumed != 0 && i < attrs.size())
            r.carried_page = static_cast<std::int32_t>(attrs[i].value_b);
    }
    return r;
}

}  // namespace svgscene
