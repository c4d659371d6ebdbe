// SVG path data from anywhere (pastes, imports) into IDML path geometry: the reader never
// crashes, and every point of what it accepts, or keeps before a fault, is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "projection/items/path_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string d(reinterpret_cast<const char*>(data), size);
    idml::PathGeometry g;
    const bool ok = idml::proxy::parse_svg_path_into(d, g);
    if (ok && g.subpaths.empty()) std::abort();
    if (g.subpaths.size() != g.open.size() || g.open.size() != g.subpath_nodes.size()) std::abort();
    for (const auto& sub : g.subpaths)
        for (const idml::PathPoint& p : sub)
            for (double v : {p.anchor.x, p.anchor.y, p.left.x, p.left.y, p.right.x, p.right.y})
                if (!std::isfinite(v)) std::abort();
    return 0;
}
