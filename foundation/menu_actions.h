#pragma once
// Named actions that the canvas view sends for keys and gestures standing for menu commands
// ("x_fit_spread", "x_ungroup", "x_select_story_frame:"): mapped to menu commands and run when
// enabled, refused with a beep otherwise; plus the few actions that have no menu row.

#include <string>

namespace qv {

// Runs the command behind an action name; false when refused (beeped) or unknown (alerted).
bool perform_action(int window, const std::string& action, const std::string& argument);
// Actions without a menu row: 1 done, 0 refused (with a beep), -1 not such an action.
int perform_text_action(int window, const std::string& action, const std::string& argument);

}  // namespace qv
