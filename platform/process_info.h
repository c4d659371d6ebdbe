#pragma once
// Facts about this process that the platform services hand to the shared model: its id, its
// private memory, and the debugger channel that log lines are copied to.

#include <string>

namespace platform {

[[nodiscard]] int process_id();

// Bytes of private memory (resident anonymous memory plus swapped-out memory, from
// /proc/self/status); 0 when it cannot be read.
[[nodiscard]] double process_private_bytes();

// Writes the text to the debugger channel (standard error) in one write, at once.
void debugger_output(const std::string& text);

}  // namespace platform
