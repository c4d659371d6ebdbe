#include "foundation/c_locale_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace qv {

double strtod_c(const char* text, char** end) {
    // One C locale object for the whole process; newlocale is thread-safe to call once here
    // under the static initialisation guard, and the object is never changed afterwards.
    static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c_locale == static_cast<locale_t>(0)) return std::strtod(text, end);
    return ::strtod_l(text, end, c_locale);
}

}  // namespace qv
