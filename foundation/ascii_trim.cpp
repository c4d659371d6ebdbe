#include "foundation/ascii_trim.h"

namespace qv {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string trim_ascii_whitespace(std::string_view t) {
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && blank(t[b])) ++b;
    while (e > b && blank(t[e - 1])) --e;
    return std::string(t.substr(b, e - b));
}

std::string_view skip_leading_c_space(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (blank(t[i]) || t[i] == '\v' || t[i] == '\f')) ++i;
    return t.substr(i);
}

}  // namespace qv
