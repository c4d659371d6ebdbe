// The quorvel executable. The command-line modes run without a window; the window itself is
// not built yet, so any other start prints the usage text.
#include "app/startup/render_mode_startup.h"
#include "io/export/render_cli.h"

int main(int argc, char** argv) {
    if (qv::is_render_mode(argc, argv)) return qv::run_render_mode(argc, argv);
    return qv::render_cli::usage();
}
