#pragma once
// The start-up hand-off of the command-line modes: when the first argument is exactly
// "--pages", "--info" or "--render" the process runs the render mode and ends with its result.
// Called first thing by main(); no window, display or GTK is touched.

namespace qv {

// True when the arguments ask for a command-line mode.
[[nodiscard]] bool is_render_mode(int argc, const char* const* argv);
// Installs the host raster decoder and the placed-graphics provider (sized from "--size"),
// then runs the mode; its result is the exit code.
[[nodiscard]] int run_render_mode(int argc, const char* const* argv);

}  // namespace qv
