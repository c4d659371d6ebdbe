#include "foundation/command_router.h"

namespace qv {
namespace {

CommandRouter*& installed_router() {
    static CommandRouter* router = nullptr;
    return router;
}

}  // namespace

void set_command_router(CommandRouter* router) { installed_router() = router; }
CommandRouter* command_router() { return installed_router(); }

void run_command(int window, unsigned command) {
    if (auto* r = command_router()) r->run_command(window, command);
}

bool command_enabled(int window, unsigned command) {
    auto* r = command_router();
    return r && r->command_enabled(window, command);
}

bool command_checked(int window, unsigned command) {
    auto* r = command_router();
    return r && r->command_checked(window, command);
}

std::string command_dynamic_title(int window, unsigned command) {
    auto* r = command_router();
    return r ? r->command_dynamic_title(window, command) : std::string();
}

void* window_handle(int window) {
    auto* r = command_router();
    return r ? r->window_handle(window) : nullptr;
}

DocView* doc_view_for_window(int window) {
    auto* r = command_router();
    return r ? r->doc_view_for_window(window) : nullptr;
}

void redraw_window(int window) {
    if (auto* r = command_router()) r->redraw_window(window);
}

void show_alert(int window, const std::string& title, const std::string& text, int style) {
    if (auto* r = command_router()) r->show_alert(window, title, text, style);
}

}  // namespace qv
