#pragma once
// Path data as the commands it was written with (relative/absolute, H, V, S, T, A kept), so that
// a baked move or resize changes only the numbers and keeps the structure of the path.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// Even kinds are absolute (upper-case letters), odd kinds relative; 0 writes as nothing.
enum class PathCommandKind : std::int32_t {
    none = 0,
    close = 1,
    move_abs = 2, move_rel = 3,
    line_abs = 4, line_rel = 5,
    cubic_abs = 6, cubic_rel = 7,
    quad_abs = 8, quad_rel = 9,
    arc_abs = 10, arc_rel = 11,
    hline_abs = 12, hline_rel = 13,
    vline_abs = 14, vline_rel = 15,
    smooth_cubic_abs = 16, smooth_cubic_rel = 17,
    smooth_quad_abs = 18, smooth_quad_rel = 19,
};

struct PathCommand {
    PathCommandKind kind = PathCommandKind::none;
    std::vector<double> args;  // the command's numbers in text order
};

// Appends the commands of `text` to out. True when at least one command was read and no error
// occurred; on false the caller discards out.
bool parse_path_commands(const std::string& text, std::vector<PathCommand>& out);
[[nodiscard]] std::string write_path_commands(const std::vector<PathCommand>& commands);

// The path data moved by (dx, dy); empty when the text does not parse.
[[nodiscard]] std::string translate_path_data(const std::string& text, double dx, double dy);

// The path data mapped through a scale-and-translate matrix (b = c = 0). Empty when the text
// does not parse or when an arc cannot be expressed exactly after mapping (a rotated ellipse
// under unequal scale factors); the caller then keeps a transform instead of baking.
[[nodiscard]] std::string map_path_data(const std::string& text, const Mat3& m);

}  // namespace svgscene
