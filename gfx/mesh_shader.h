#pragma once
// The vector form of a mesh gradient: Coons patches with a colour per corner, painted as a
// Cairo mesh pattern (which PDF output keeps as a shading).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/shader.h"

namespace gfx {

// Twelve boundary points (x, y pairs): the top edge left to right, the right edge top to
// bottom, the bottom edge right to left, the left edge bottom to top, corners once each; and
// the corner colours (unpremultiplied ARGB) top-left, top-right, bottom-right, bottom-left.
struct MeshPatchData {
    std::array<double, 24> points{};
    std::array<std::uint32_t, 4> colours{};
};

// Patches in user space; an empty list paints nothing.
[[nodiscard]] std::shared_ptr<const Shader> make_mesh_shader(std::vector<MeshPatchData> patches);

}  // namespace gfx
