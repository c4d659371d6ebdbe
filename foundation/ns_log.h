#pragma once
// The log sink of the shared core: lines go to standard error as "[Quorvel] line" until the host
// installs a hook at start-up, and to that hook afterwards.

#include <functional>
#include <string>
#include <utility>

#include "foundation/string_format.h"

namespace ns {

using LogHook = std::function<void(const std::string&)>;

// The process-wide hook holder, empty until installed.
LogHook& log_hook();
// Replaces the hook. Takes no lock: install it before other threads start logging.
void set_log_hook(LogHook hook);

// Hands the line unchanged to the hook, or writes "[Quorvel] line\n" to standard error in one
// call. Any thread.
void NSLog(const std::string& message);
void NSLogWithString(const char* format, const std::string& text);

template <class... Args>
    requires(sizeof...(Args) > 0 && (std::is_constructible_v<FormatArg, Args &&> && ...))
void NSLog(const char* format, Args&&... args) {
    NSLog(stringWithFormat(format, std::forward<Args>(args)...));
}
inline void NSLog(const char* format) { NSLog(stringWithFormat(format, std::vector<FormatArg>{})); }

}  // namespace ns
