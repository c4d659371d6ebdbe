#include "foundation/menu_actions.h"

#include "foundation/canvas_services.h"
#include "foundation/command_router.h"
#include "foundation/menu_table.h"
#include "foundation/localization.h"
#include "platform/beep.h"

namespace qv {
namespace {

// "x_a_b:" with argument "v" names the command "a-b:v".
std::string command_name_for_action(const std::string& action) {
    std::string name = action;
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (name.rfind("x_", 0) == 0) name.erase(0, 2);
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

bool run_if_enabled(int window, int row) {
    unsigned id = unsigned(command_id_for_index(row));
    if (command_enabled(window, id)) {
        run_command(window, id);
        return true;
    }
    platform::beep();
    return false;
}

int refuse() {
    platform::beep();
    return 0;
}

}  // namespace

bool perform_action(int window, const std::string& action, const std::string& argument) {
    const std::string base = command_name_for_action(action);
    const std::string name = argument.empty() ? base : base + ":" + argument;
    if (int row = command_index_by_name(name.c_str()); row >= 0) return run_if_enabled(window, row);
    if (!argument.empty())
        if (int row = command_index_by_name(base.c_str()); row >= 0)
            return run_if_enabled(window, row);

    if (action == "x_prev_spread" || action == "x_next_spread") {
        DocView* view = doc_view_for_window(window);
        if (!view) {
            platform::beep();
            return false;
        }
        if (action == "x_prev_spread") view->previous_spread();
        else view->next_spread();
        redraw_window(window);
        return true;
    }

    int handled = perform_text_action(window, action, argument);
    if (handled == -1) {
        show_alert(window, "Quorvel",
                   tr("This command is not available in Quorvel for Linux."), 0);
        return false;
    }
    return handled == 1;
}

int perform_text_action(int window, const std::string& action, const std::string& argument) {
    if (action == "x_go_back_page" || action == "x_go_forward_page") {
        auto direction = action == "x_go_back_page" ? PageHistoryDirection::back
                                                    : PageHistoryDirection::forward;
        if (page_history_can_go(window, direction) && page_history_go(window, direction)) return 1;
        return refuse();
    }
    if (action == "x_object_join") return canvas_object_join(window) ? 1 : refuse();
    if (action == "x_select_story_frame:") {
        if (argument.empty()) return refuse();
        return select_story_frame(window, argument) ? 1 : refuse();
    }
    if (action == "x_redefine_text_style:") {
        if (argument.empty()) return refuse();
        return textpal::redefine_text_style(window, argument) != 0 ? 1 : refuse();
    }
    return -1;
}

}  // namespace qv
