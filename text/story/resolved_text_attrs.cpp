#include "text/story/resolved_text_attrs.h"

#include <cstdlib>

namespace idml::proxy {

bool para_memo_switch_from(const char* value) { return !(value && value[0] == '0'); }

bool story_para_memo_enabled() {
    // A function-local static: initialised once, thread-safely, on the first call.
    static const bool enabled = para_memo_switch_from(std::getenv("OVRA_STORY_PARA_MEMO"));
    return enabled;
}

}  // namespace idml::proxy
