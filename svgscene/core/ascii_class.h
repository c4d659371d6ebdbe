#pragma once
// Character classes of the C library in the C locale, without asking the process locale: the
// attribute and path readers classify bytes with them.

namespace svgscene {

// Space, tab, line feed, vertical tab, form feed and carriage return (C isspace).
[[nodiscard]] constexpr bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An ASCII letter (C isalpha).
[[nodiscard]] constexpr bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace svgscene
