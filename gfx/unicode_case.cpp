// Case mapping through ICU's character properties.
#include "gfx/unicode_case.h"

#include <unicode/uchar.h>

namespace gfx {

char32_t lower_code_point(char32_t c) {
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

}  // namespace gfx
