#include "svgscene/scene_log.h"

#include <cstdio>

namespace svgscene {

void scene_log(std::string_view line) {
    std::fprintf(stderr, "[Quorvel] %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace svgscene
