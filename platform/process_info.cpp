// Process id, private memory and the debugger channel on Linux.
#include "platform/process_info.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace platform {

int process_id() { return static_cast<int>(::getpid()); }

double process_private_bytes() {
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return 0.0;
    char line[256];
    double kib = 0.0;
    bool found = false;
    while (std::fgets(line, sizeof line, f)) {
        for (const char* key : {"RssAnon:", "VmSwap:"}) {
            const std::size_t n = std::strlen(key);
            if (std::strncmp(line, key, n) == 0) {
                const char* p = line + n;
                while (*p == ' ' || *p == '\t') ++p;
                unsigned long long value = 0;
                if (std::from_chars(p, line + std::strlen(line), value).ec == std::errc()) {
                    kib += static_cast<double>(value);
                    found = true;
                }
            }
        }
    }
    std::fclose(f);
    return found ? kib * 1024.0 : 0.0;
}

void debugger_output(const std::string& text) {
    // One write call keeps lines from different threads whole.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace platform
