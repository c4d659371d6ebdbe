#include "gfx/mesh_shader.h"

#include <cairo.h>

namespace gfx {
namespace {

class MeshShader final : public SourceShader {
public:
    explicit MeshShader(std::vector<MeshPatchData> patches)
        : SourceShader(Matrix{}), patches_(std::move(patches)) {}

    cairo_pattern_t* make_pattern(const Matrix&, const Rect& area) const override {
        if (patches_.empty() || area.is_empty()) return nullptr;
        cairo_pattern_t* p = cairo_pattern_create_mesh();
        for (const MeshPatchData& patch : patches_) {
            const auto& q = patch.points;
            cairo_mesh_pattern_begin_patch(p);
            cairo_mesh_pattern_move_to(p, q[0], q[1]);
            for (int side = 0; side < 4; ++side) {
                int i = side * 6;  // three points per side, the last one wrapping to the start
                auto at = [&](int k) { return (i + k) % 24; };
                cairo_mesh_pattern_curve_to(p, q[at(2)], q[at(3)], q[at(4)], q[at(5)], q[at(6)],
                                            q[at(7)]);
            }
            for (unsigned corner = 0; corner < 4; ++corner) {
                std::uint32_t c = patch.colours[corner];
                cairo_mesh_pattern_set_corner_color_rgba(
                    p, corner, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                    (c & 0xFF) / 255.0, (c >> 24) / 255.0);
            }
            cairo_mesh_pattern_end_patch(p);
        }
        return p;
    }

private:
    std::vector<MeshPatchData> patches_;
};

}  // namespace

std::shared_ptr<const Shader> make_mesh_shader(std::vector<MeshPatchData> patches) {
    return std::make_shared<MeshShader>(std::move(patches));
}

}  // namespace gfx
