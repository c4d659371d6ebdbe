#pragma once
// Writes one log line from a printf-style template and two text arguments (print code, arrange
// command). A null argument reads "(null)".

namespace qv {

void log_formatted(const char* format, const char* first, const char* second);

}  // namespace qv
