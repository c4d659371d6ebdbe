#pragma once
// What the menus need of the application core: whether a command is enabled or checked, its
// dynamic title, running it, and the host's window handle, redraw and alert. The application
// core installs its router at start-up; until then every command is disabled and nothing runs.

#include <string>

namespace qv {

class DocView;

// Implemented by the application core (and by fakes in tests). Lives on the UI thread.
class CommandRouter {
public:
    virtual ~CommandRouter() = default;

    virtual void run_command(int window, unsigned command) = 0;
    virtual bool command_enabled(int window, unsigned command) = 0;
    virtual bool command_checked(int window, unsigned command) = 0;
    // A title replacing the table title; empty when there is none.
    virtual std::string command_dynamic_title(int window, unsigned command) = 0;
    // The window's native handle (a GtkWindow*), null when it has none.
    virtual void* window_handle(int window) = 0;
    virtual DocView* doc_view_for_window(int window) = 0;
    virtual void redraw_window(int window) = 0;
    virtual void show_alert(int window, const std::string& title, const std::string& text,
                            int style) = 0;
};

// Installs the router (not owned; null removes it). Called once at start-up on the UI thread.
void set_command_router(CommandRouter* router);
CommandRouter* command_router();

// The router's answers, or the "no application" answers when none is installed.
void run_command(int window, unsigned command);
bool command_enabled(int window, unsigned command);
bool command_checked(int window, unsigned command);
std::string command_dynamic_title(int window, unsigned command);
void* window_handle(int window);
DocView* doc_view_for_window(int window);
void redraw_window(int window);
void show_alert(int window, const std::string& title, const std::string& text, int style);

}  // namespace qv
