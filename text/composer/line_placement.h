#pragma once
// Placing the broken lines of an area one under the other: each line's size and leading, the
// first baseline, paragraph spacing, reserved gaps, frame-grid and baseline-grid snapping and
// the overflow at the area's bottom; then the keep options that pull split paragraphs back and
// the vertical justification of what stayed. One placer per area composition, on its thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/break_candidates.h"
#include "text/composer/composed_line.h"
#include "text/composer/para_setup.h"
#include "text/composer/paragraph_prep_link.h"

namespace svgscene {

// The content box of an area (insets taken off, width and height at least 1).
struct AreaContentBox {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    [[nodiscard]] double bottom() const { return top + height; }
};

[[nodiscard]] AreaContentBox content_box(const AreaFrame& frame, const AreaAttrs& attrs);

// What placing one paragraph's lines needs to know about it.
struct PlacementParagraph {
    const ParaSetup* setup = nullptr;
    DropCapRecord drop_cap;
    double first_line_extra = 0;
    std::uint64_t line_count = 0;  // lines it was broken into, fitting or not
};

class LinePlacer {
public:
    // `attrs` and `io` (may be null) are borrowed for the placer's life.
    LinePlacer(const AreaAttrs& attrs, const AreaContentBox& box, ParaPrepIO* io);

    // The size of the line [start, end): the largest size of the runs there, else the base size.
    std::function<double(std::uint64_t, std::uint64_t)> line_size;

    // Gives `lines` (one paragraph's, in order) their metrics and places them. Returns the
    // number placed; fewer than all means the area is full (`overflowed` set, `overflow_offset`
    // the start of the first line not placed).
    std::size_t place(std::vector<ComposedLine>& lines, const PlacementParagraph& paragraph);

    // Pulls lines back to the next area as the keep options of the walked paragraphs ask.
    // `setups` and `line_counts` are per walked paragraph; `next_setup` answers a paragraph
    // beyond them.
    void apply_keep_options(const std::vector<ParaSetup>& setups,
                            const std::vector<std::uint64_t>& line_counts,
                            const std::function<ParaSetup(std::uint64_t)>& next_setup);

    // Moves the placed lines down as the area's vertical justification asks (an area without
    // wrap obstacles and with no line snapped to a grid).
    void justify_vertically();

    std::vector<ComposedLine> placed;
    double first_baseline = 0;  // offset of the first baseline below the content top
    bool overflowed = false;
    std::uint64_t overflow_offset = 0;
    bool grid_used = false;
    std::uint32_t pulled_back = 0;
    std::uint32_t unmet_keeps = 0;
    AreaComposeCounters counters;

private:
    enum class GridSnap { none, frame, baseline };
    // The baseline moved onto the frame grid or the baseline grid when the paragraph asks.
    double snap(double y, const ComposedLine& line, const PlacementParagraph& paragraph,
                GridSnap& grid) const;
    void stop_at(std::uint64_t offset);

    const AreaAttrs& attrs_;
    AreaContentBox box_;
    ParaPrepIO* io_;
    std::uint64_t last_paragraph_ = 0;
    double last_space_after_ = 0;
};

// The depth left under the placed lines, measured as vertical justification measures it.
[[nodiscard]] double free_depth(const std::vector<ComposedLine>& lines, const AreaContentBox& box,
                                double base_leading, double first_baseline);

// The wrap road's composition as vertical justification drives it: compose the whole area
// with a top shift, an extra per line and an extra per paragraph.
struct WrapRecomposition {
    std::function<void(double shift, double line_extra, double paragraph_extra)> compose;
    const std::vector<ComposedLine>* lines = nullptr;  // the latest composition's
    const std::uint64_t* overflow_offset = nullptr;
    const double* first_baseline = nullptr;
};

// Vertical justification of an area composed around wrap obstacles; the composition has run
// once unshifted. Composes at most 11 more times for "center" and "bottom", 13 for "justify".
[[nodiscard]] AreaVerticalJustification justify_wrapped_area(const WrapRecomposition& wrap,
                                                             const AreaAttrs& attrs,
                                                             const AreaContentBox& box);

}  // namespace svgscene
