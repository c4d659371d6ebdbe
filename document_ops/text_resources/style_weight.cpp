#include "document_ops/text_resources/style_weight.h"

namespace idml {

namespace {

bool is_alnum_ascii(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::int32_t style_weight_digit(const std::string& name) {
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] != 'W') continue;
        if (i > 0 && is_alnum_ascii(name[i - 1])) continue;
        const char d = name[i + 1];
        if (d < '0' || d > '9') continue;
        if (i + 2 < name.size() && is_alnum_ascii(name[i + 2])) continue;
        return d - '0';
    }
    return -1;
}

std::int32_t style_numeric_weight(std::int32_t digit) {
    if (digit < 0 || digit > 9) return 0;
    if (digit >= 8) return 900;
    return (digit + 1) * 100;
}

}  // namespace idml
