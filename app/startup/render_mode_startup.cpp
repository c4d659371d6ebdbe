#include "app/startup/render_mode_startup.h"

#include <cstring>
#include <memory>

#include "io/export/render_cli.h"
#include "io/place/host_placed_graphics.h"
#include "render/scene_renderer.h"

namespace qv {

bool is_render_mode(int argc, const char* const* argv) {
    if (argc < 2 || argv[1] == nullptr) return false;
    return std::strcmp(argv[1], "--pages") == 0 || std::strcmp(argv[1], "--info") == 0 ||
           std::strcmp(argv[1], "--render") == 0;
}

int run_render_mode(int argc, const char* const* argv) {
    // The provider's pixel limit: the "--size" value when it is in 16..8192, else none.
    int size = 0;
    for (int i = 1; i + 1 < argc && argv[i] != nullptr; ++i)
        if (std::strcmp(argv[i], "--size") == 0) size = render_cli::read_int(argv[i + 1]);
    if (size < 16 || size > 8192) size = 0;
    svgscene::SceneRenderer::set_host_raster_decoder(&decode_host_raster);
    // One provider for the process; it outlives the run.
    static HostPlacedGraphics* provider = new HostPlacedGraphics(size);
    render_cli::set_placed_graphics(provider);
    return render_cli::run(argc, argv);
}

}  // namespace qv
