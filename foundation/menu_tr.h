#pragma once
// The localization lookup the menu code uses for its user texts. A pass-through to English
// until the program's message catalogue is linked in; the one place to switch over.

namespace qv::menu_text {

inline const char* tr(const char* english) { return english; }

}  // namespace qv::menu_text
