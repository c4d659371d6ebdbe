#pragma once
// The short warning sound of a refused command (a disabled command invoked by key or action).

namespace platform {

// Rings the display bell when a display is open; always counted.
void beep();
// How many times beep() was called in this process (tests check refusals with it).
int beep_count();

}  // namespace platform
