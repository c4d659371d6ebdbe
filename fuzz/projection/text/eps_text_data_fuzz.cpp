// EPS text records from documents: the parse never crashes, and what it accepts is finite with
// a non-zero a and d and two non-empty strings. The input is read both as base64 text and, encoded
// first, as the record's raw bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/base64.h"
#include "projection/text/eps_text.h"

namespace {

void check(const std::string& base64) {
    idml::proxy::EpsTextData data;
    if (!idml::proxy::parse_eps_text_data(base64, data)) return;
    for (double v : {data.a, data.b, data.c, data.d, data.translation_x, data.translation_y, data.tracking})
        if (!std::isfinite(v)) std::abort();
    if (data.a == 0 || data.d == 0 || data.font_name.empty() || data.text.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    check(input);
    check(qvwin::base64_encode(input));
    return 0;
}
