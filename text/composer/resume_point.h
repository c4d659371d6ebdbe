#pragma once
// Where the composition of a run list resumes at an area: the text offset after what the
// earlier areas consumed and the value the last consuming area carries. The story layout asks
// for it before it composes a run list again from a later area.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// The holder that lets a later composition of the same run list reuse a running preparer;
// defined with the paragraph preparer.
struct AreaRunsSession;

struct AreaRunsResume {
    std::uint64_t text_offset = 0;
    std::uint32_t carried = 0;
    std::vector<std::uint64_t> area_starts;  // the start offsets of earlier areas, when known
    std::int64_t marker = -1;
    std::shared_ptr<AreaRunsSession> session;
};

// From `earlier` (else the first area's start with carried value 0), each stored area before
// `area` moves the offset to its start plus what it consumed (the smaller of its length and its
// overflow offset); an area that consumed text passes on its attributes' `value_b`.
[[nodiscard]] AreaRunsResume resume_point(const std::vector<AreaRunsEntry>& areas,
                                          const std::vector<AreaAttrs>& attrs, std::size_t area,
                                          const std::optional<AreaRunsResume>& earlier);

}  // namespace svgscene
