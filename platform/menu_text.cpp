#include "platform/menu_text.h"

#include <glib.h>

namespace platform {

bool is_alphanumeric(char32_t c) { return g_unichar_isalnum(gunichar(c)); }

char32_t to_upper(char32_t c) { return char32_t(g_unichar_toupper(gunichar(c))); }

}  // namespace platform
