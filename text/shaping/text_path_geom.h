#pragma once
// Text on a path, its measured path and options: the path of a `textPath` measured by arc length
// (point and tangent angle at a distance, the nearest point to a given point), length values,
// the options a `textPath` carries, and where a point of the text lands along the path.

#include <memory>
#include <string>
#include <vector>

#include "gfx/contour_measure.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

struct TextPathMeasures {
    struct Entry {
        gfx::ContourMeasure measure;
        double start = 0;  // distance of the contour start from the path start
    };
    std::vector<Entry> entries;
};

struct TextPathGeom {
    struct Segment {
        double x = 0, y = 0, dx = 0, dy = 0, length = 0, start = 0;
    };
    std::vector<Segment> segments;  // only when `contours` is absent
    double total_length = 0;        // 0 for an empty, degenerate or non-finite path
    std::shared_ptr<const TextPathMeasures> contours;  // shared by copies

    // The geometry of a path; `tolerance` flattens the fallback polylines (0.05 when not
    // positive).
    [[nodiscard]] static TextPathGeom from_path(const Path& path, double tolerance);
    // Position and tangent angle (radians) at a distance in [0, total_length]; false outside.
    bool point_at(double distance, double& x, double& y, double& angle) const;
    // The nearest point of the path to (px, py): its distance along the path, position, angle.
    bool nearest_distance(double px, double py, double& distance, double& x, double& y,
                          double& angle) const;
};

// The geometry of an element's outline after its own transform; empty without an outline.
[[nodiscard]] TextPathGeom text_path_geom(const Node& element);

// A length: "%" of the path length, pt, pc, mm, cm, in, else the number as it stands. `ok` is
// false (result 0) without a leading finite number.
[[nodiscard]] double parse_text_path_length(const std::string& text, double path_length, bool& ok);

struct TextPathOpts {
    double start_offset = 0;
    int anchor = 0;  // 0 start, 1 middle, 2 end
    int align = 0;   // 0 baseline, 1 ascender, 2 descender, 3 centre
    bool reverse_side = false;
    double end_offset = -1;  // negative: none
    bool ranged = false;     // the frame options (justify, range rules, wrap) are in force
    bool backward = false;
    bool wrap = false;
    int justify = 0;  // 0 start, 1 centre, 2 end
    int effect = 0;   // 0 rainbow, 1 skew, 2 ribbon, 3 stair step, 4 gravity
    bool flipped = false;

    [[nodiscard]] static TextPathOpts parse(const Node& text_path, double path_length, int anchor);
    // The path distance of a point `offset` along the text that starts at `start`.
    [[nodiscard]] double path_distance(double path_length, double start, double offset) const;
    [[nodiscard]] double effective_start(double path_length) const;
    // +infinity when the room is unlimited.
    [[nodiscard]] double available_length(double path_length) const;
    [[nodiscard]] double justify_shift(double available, double text_length) const;
};

}  // namespace svgscene
