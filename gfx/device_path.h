#pragma once
// Maps a path into device space in double precision and, when it reaches beyond what Cairo's
// 24.8 fixed point holds, clips it to a keep rectangle first (fills as polygons, strokes as
// segments). Used by the canvas before anything reaches Cairo.

#include "gfx/matrix.h"
#include "gfx/path.h"

namespace gfx {

// Device coordinates past this size are clipped before drawing.
inline constexpr double kMaxDeviceCoordinate = 4194304.0;  // 2^22

// A closed rectangle from (left, top) clockwise.
[[nodiscard]] Path rect_path(double left, double top, double right, double bottom);

// False (and `out` empty) when nothing of the path stays inside `keep`.
bool to_device_path(const Path& path, const Matrix& m, const Rect& keep, bool for_stroke,
                    Path& out);

}  // namespace gfx
