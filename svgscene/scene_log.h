#pragma once
// The one place where the scene core writes a log line (refused edits); standard error for now.

#include <string_view>

namespace svgscene {

void scene_log(std::string_view line);

}  // namespace svgscene
