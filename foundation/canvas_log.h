#pragma once
// The canvas log: the in-memory record of canvas and model log lines shown by the Debug palette,
// copied to the debugger channel and appended with a time stamp to canvas.log in the per-user
// data folder.

#include <string>

namespace qvwin {

// Appends the line. Meant for the UI thread; it also takes a lock of its own so that a line
// logged from another thread before the main queue exists cannot corrupt the log.
void canvas_log(const std::string& line);

// A copy of the in-memory log, one line and a line feed per entry.
[[nodiscard]] std::string canvas_log_text();

}  // namespace qvwin
