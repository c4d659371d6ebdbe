// The canvas log in memory, on the debugger channel and in canvas.log.
#include "foundation/canvas_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "foundation/app_data_dir.h"
#include "platform/process_info.h"

namespace qvwin {
namespace {

struct CanvasLogState {
    std::mutex lock;
    std::string text;
};

CanvasLogState& state() {
    static auto* s = new CanvasLogState;  // never freed: lines may arrive during exit
    return *s;
}

void append_to_file(const std::string& line) {
    const std::string folder = qv::app_data_dir();
    if (folder.empty()) return;
    std::FILE* f = std::fopen((folder + "/canvas.log").c_str(), "ae");
    if (!f) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d  ", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string record = stamp + line + "\r\n";
    std::fwrite(record.data(), 1, record.size(), f);  // failures are ignored
    std::fclose(f);
}

}  // namespace

void canvas_log(const std::string& line) {
    CanvasLogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.text += line;
    s.text += '\n';
    platform::debugger_output("[Quorvel canvas] " + line + "\n");
    append_to_file(line);
}

std::string canvas_log_text() {
    CanvasLogState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.text;
}

}  // namespace qvwin
