#pragma once
// Character classes for menu titles (access-key choice): Unicode letter-or-digit and upper case,
// answered by GLib so that translated titles behave like English ones.

namespace platform {

bool is_alphanumeric(char32_t c);
char32_t to_upper(char32_t c);

}  // namespace platform
