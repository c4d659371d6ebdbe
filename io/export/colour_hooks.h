#pragma once
// The colour conversion hooks the IDML colour layer calls while projecting, installed once per
// process by the modes that project without the window's start-up (the command-line render).

namespace qv {

// Thread-safe; later calls do nothing.
void install_colour_hooks();

}  // namespace qv
