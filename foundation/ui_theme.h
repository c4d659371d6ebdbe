#pragma once
// Whether the user interface is dark, asked by chrome drawing (rulers) on every draw. The shell
// installs the answer at start-up; until then the interface counts as light.

namespace qv::theme {

bool is_dark();
// Installs the shell's test (null restores "light"). UI thread, at start-up.
void set_is_dark_source(bool (*source)());

}  // namespace qv::theme
