#include "document_ops/index_toc/int_attr.h"

#include <limits>
#include <string_view>

#include "foundation/ascii_trim.h"

namespace idml {

std::int32_t int_attr(const svgscene::Node& element, const std::string& name,
                      std::int32_t fallback) {
    const svgscene::Attribute* a = element.find_attr(name);
    return a ? int_text(a->value, fallback) : fallback;
}

std::int32_t int_text(std::string_view whole, std::int32_t fallback) {
    const std::string_view text = qv::skip_leading_c_space(whole);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return fallback;
    // Accumulated in 64 bits and stopped as soon as it leaves the 32-bit range, so that a long
    // run of digits can neither wrap nor overflow.
    constexpr std::int64_t kMagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMagnitudeLimit) return fallback;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min())
        return fallback;
    return static_cast<std::int32_t>(value);
}

}  // namespace idml
