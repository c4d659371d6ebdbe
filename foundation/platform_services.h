#pragma once
// The host side of the shared model's hooks: records the UI thread, carries main-queue work to
// it through the GLib main context, routes log lines to the debugger channel and the canvas log,
// and installs the image, font and memory services. Called once by the application start-up.

#include <functional>

namespace qv {

// Installs every service; later calls do nothing. UI thread only, before workers start.
void install_platform_services();

// The main-queue poster: appends the job and wakes the main context once. Empty jobs are
// ignored. Any thread.
void post_to_main_window(std::function<void()> job);

// Runs every waiting job, one at a time and in posting order, on the calling (UI) thread; jobs
// posted meanwhile run in the same drain. Each wake-up of the main context calls it.
void drain_main_queue();

// Private memory of this process in megabytes; 0.0 when it cannot be read.
[[nodiscard]] double process_private_megabytes();

}  // namespace qv
