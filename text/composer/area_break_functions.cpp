// The two slots behind one mutex: installation happens once at start-up, reads happen on every
// composer thread, so a copy taken under the lock is all a reader needs.
#include "text/composer/area_break_functions.h"

#include <mutex>

namespace svgscene {
namespace {

struct Slots {
    std::mutex mutex;
    AreaHyphenator hyphenator;
    AreaLineBreaker line_breaker;
};

Slots& slots() {
    static Slots* s = new Slots();  // lives until exit: composer threads may outlive statics
    return *s;
}

}  // namespace

void set_area_hyphenator(AreaHyphenator hyphenator) {
    std::lock_guard lock(slots().mutex);
    slots().hyphenator = std::move(hyphenator);
}

void set_area_line_breaker(AreaLineBreaker breaker) {
    std::lock_guard lock(slots().mutex);
    slots().line_breaker = std::move(breaker);
}

AreaHyphenator area_hyphenator() {
    std::lock_guard lock(slots().mutex);
    return slots().hyphenator;
}

AreaLineBreaker area_line_breaker() {
    std::lock_guard lock(slots().mutex);
    return slots().line_breaker;
}

}  // namespace svgscene
