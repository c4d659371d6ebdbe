#include "foundation/ns_log.h"

#include <cstdio>

namespace ns {

LogHook& log_hook() {
    static LogHook hook;
    return hook;
}

void set_log_hook(LogHook hook) { log_hook() = std::move(hook); }

void NSLog(const std::string& message) {
    const LogHook& hook = log_hook();
    if (hook) {
        hook(message);
        return;
    }
    std::fprintf(stderr, "[Quorvel] %s\n", message.c_str());
}

void NSLogWithString(const char* format, const std::string& text) {
    NSLog(stringWithFormat(format, text));
}

}  // namespace ns
