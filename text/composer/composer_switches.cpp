// Each switch is a function-local static: its variable is read once, under the thread-safe
// initialisation of statics, and never again.
#include "text/composer/composer_switches.h"

#include <cstdlib>

namespace svgscene {

bool switch_is_set(const char* value) { return value != nullptr; }

bool switch_begins_with(const char* value, char first) {
    return value != nullptr && value[0] == first;
}

bool fit_pieces_enabled() {
    static const bool on = !switch_begins_with(std::getenv("OVRA_FIT_PIECES"), '0');
    return on;
}

bool compose_piecewise_enabled() {
    static const bool on = !switch_begins_with(std::getenv("OVRA_COMPOSE_PIECEWISE"), '0');
    return on;
}

bool fit_verify_enabled() {
    static const bool on = switch_is_set(std::getenv("OVRA_FIT_VERIFY"));
    return on;
}

bool compose_verify_enabled() {
    static const bool on = switch_is_set(std::getenv("OVRA_COMPOSE_VERIFY"));
    return on;
}

bool prepared_verify_enabled() {
    static const bool on = switch_is_set(std::getenv("OVRA_PREPARED_VERIFY"));
    return on;
}

bool para_memo_verify_enabled() {
    static const bool on = switch_begins_with(std::getenv("OVRA_PARA_MEMO_VERIFY"), '1');
    return on;
}

bool compose_profile_enabled() {
    static const bool on = switch_begins_with(std::getenv("OVRA_COMPOSE_PROFILE"), '1');
    return on;
}

bool shape_verify_enabled() {
    static const bool on = switch_is_set(std::getenv("OVRA_SHAPE_VERIFY"));
    return on;
}

bool direct_shaping_enabled() {
    static const bool on = !switch_begins_with(std::getenv("OVRA_DIRECT_SHAPING"), '0');
    return on;
}

}  // namespace svgscene
