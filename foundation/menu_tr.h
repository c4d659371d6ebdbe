#pragma once
// The localization lookup the menu code uses for its user texts: the program's qv::tr.

#include "foundation/localization.h"

namespace qv::menu_text {

inline const char* tr(const char* english) { return qv::tr(english); }

}  // namespace qv::menu_text
