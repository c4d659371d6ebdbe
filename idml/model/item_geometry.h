#pragma once
// The number, matrix, rectangle and path readers of IDML page-item geometry: attribute text to
// numbers, ItemTransform and GeometricBounds records, PathGeometry, and the arithmetic the
// document model places items with. Pure functions, safe on any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// (a, b, c, d, tx, ty) in ItemTransform order; maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct Mat2x3 {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct PathCoord {
    double x = 0;
    double y = 0;
};

struct PathPoint {
    PathCoord anchor;
    PathCoord left;
    PathCoord right;
    std::uint64_t node = 0;  // the PathPointType element; 0 when none backs the point
    std::string anchor_text;
    std::string left_text;
    std::string right_text;
};

// The three per-subpath lists always have the same length.
struct PathGeometry {
    std::vector<std::vector<PathPoint>> subpaths;
    std::vector<bool> open;
    std::vector<std::uint64_t> subpath_nodes;
    std::uint64_t node = 0;

    [[nodiscard]] std::size_t point_count() const;
};

struct MatrixAttr {
    bool present = false;
    bool valid = false;  // exactly six numbers
    std::string text;
    Mat2x3 matrix;  // the identity unless valid
};

struct BoundsAttr {
    bool present = false;
    bool valid = false;  // exactly four numbers
    std::string text;
    double top = 0, left = 0, bottom = 0, right = 0;  // 0 unless valid
};

// The first child element whose local name equals `name` exactly; null for a null node.
[[nodiscard]] const svgscene::Node* find_child(const svgscene::Node* node, const std::string& name);

// One number with only blanks around it (never under the user's locale); `out` is written only
// on success.
[[nodiscard]] bool parse_number(const std::string& text, double& out);
// Blank-separated numbers; false at the first token that is not a number (the numbers before it
// stay in `out`). An empty text is an empty list.
[[nodiscard]] bool parse_number_list(const std::string& text, std::vector<double>& out);
// Exactly six numbers; `out` is written only on success.
[[nodiscard]] bool parse_matrix(const std::string& text, Mat2x3& out);

[[nodiscard]] MatrixAttr read_matrix_attr(const svgscene::Node& element, const std::string& name);
[[nodiscard]] BoundsAttr read_bounds_attr(const svgscene::Node& element, const std::string& name);

// Applies `first`, then `second`.
[[nodiscard]] Mat2x3 mat_concat(const Mat2x3& first, const Mat2x3& second);
// False, `out` untouched, when |det| ≤ 1e-12.
[[nodiscard]] bool mat_invert(const Mat2x3& m, Mat2x3& out);
[[nodiscard]] PathCoord map_point(const Mat2x3& m, PathCoord p);
[[nodiscard]] Rect transformed_bounds(const Mat2x3& m, const Rect& r);
// A rectangle whose width or height is not positive counts as empty.
[[nodiscard]] Rect rect_union(const Rect& r, const Rect& s);
[[nodiscard]] Rect rect_inflate(const Rect& r, double dx, double dy);
// The box of every anchor point; all zero when there is none.
[[nodiscard]] Rect subpaths_bounds(const PathGeometry& path);

// Reads the GeometryPathType children of a PathGeometry element; true when at least one
// subpath was read.
bool parse_path_geometry(const svgscene::Node& element, PathGeometry& out);
// The item's Properties/PathGeometry; false, with `out` empty, when it has none.
bool item_path_geometry(const svgscene::Node& item, PathGeometry& out);
// The point with its anchor and both direction points carried through `m`.
[[nodiscard]] PathPoint transform_path_point(const PathPoint& point, const Mat2x3& m);

}  // namespace idml
