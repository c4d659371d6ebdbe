#include "foundation/c_locale_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace qv {
namespace {

// One C locale object for the whole process, made under the static initialisation guard and
// never changed afterwards; (locale_t)0 when it could not be made.
locale_t c_locale() {
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

double strtod_c(const char* text, char** end) {
    locale_t c = c_locale();
    if (c == static_cast<locale_t>(0)) return std::strtod(text, end);
    return ::strtod_l(text, end, c);
}

CLocaleScope::CLocaleScope() : previous_(nullptr) {
    locale_t c = c_locale();
    if (c != static_cast<locale_t>(0)) previous_ = ::uselocale(c);
}

CLocaleScope::~CLocaleScope() {
    if (previous_) ::uselocale(static_cast<locale_t>(previous_));
}

}  // namespace qv
