#pragma once
// The equality tests that decide when the composer may reuse earlier work (a whole area, a
// paragraph from the memo, a paragraph prepared by a helper thread), the table of distinct area
// setups that keys the paragraph memo, and whether a run list needs per-run composition.
// Floating-point members compare bit for bit unless a test says "by value".

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/para_setup.h"

namespace svgscene {

[[nodiscard]] bool font_equal(const AreaFont& a, const AreaFont& b);
// Same type, hang type and flags, and each character set the same object (or both absent).
[[nodiscard]] bool kinsoku_equal(const KinsokuSpec& a, const KinsokuSpec& b);
// What changes the line breaking of a paragraph.
[[nodiscard]] bool para_attrs_equal(const AreaAttrs& a, const AreaFrame& fa, const AreaAttrs& b,
                                    const AreaFrame& fb);
// para_attrs_equal, and no per-paragraph overrides but the same shared list at the same base.
[[nodiscard]] bool attrs_equal(const AreaAttrs& a, const AreaFrame& fa, const AreaAttrs& b,
                               const AreaFrame& fb);
enum class HeightChange : bool { refused = false, allowed = true };
// An area composed for A serves B: only a top-aligned A may change its height, when allowed.
[[nodiscard]] bool area_reusable(const AreaAttrs& a, const AreaFrame& fa, const AreaAttrs& b,
                                 const AreaFrame& fb, HeightChange height);
[[nodiscard]] bool setup_equal(const ParaSetup& a, const ParaSetup& b);
// A preparation thread may compose this area's paragraphs one by one.
[[nodiscard]] bool simple_area(const AreaAttrs& attrs);

// At most 64 distinct area setups, stored without per-paragraph overrides and wrap shapes.
struct AreaSetupTable {
    static constexpr std::size_t kCapacity = 64;
    std::vector<std::pair<AreaAttrs, AreaFrame>> setups;
};
// The index of an equal setup (para_attrs_equal), else of the one appended; -2 when full.
[[nodiscard]] std::int32_t area_setup_index(AreaSetupTable& table, const AreaAttrs& attrs,
                                            const AreaFrame& frame);

// Some run is an inline object, carries an annotation with content or is no-break, some area
// is vertical, or some run's font differs from the first's in what shapes it (by value).
[[nodiscard]] bool runs_need_rich_composition(const std::vector<AreaRun>& runs,
                                              const std::vector<AreaAttrs>& attrs);

}  // namespace svgscene
