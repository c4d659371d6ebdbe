#pragma once
// The GLib main context as the carrier of main-queue work: one wake-up (an idle source) per
// posted job runs a drain function on the context's thread. Also pumps the context for modal
// loops and tests.

namespace platform {

using DrainFn = void (*)();

// Records the calling thread's default main context (the one GTK's loop runs) and the function
// every wake-up runs on it. True when a context is available.
bool main_context_install(DrainFn drain);

// Adds one idle source to the recorded context that calls the drain function once. Any thread.
// False when nothing was installed. An exception thrown out of the drain is caught and reported
// on the debugger channel.
bool main_context_wake();

// Runs one iteration of the recorded context (or the default one); true when a source ran.
bool main_context_iteration(bool may_block);

}  // namespace platform
