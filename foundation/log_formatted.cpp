#include "foundation/log_formatted.h"

#include <vector>

#include "foundation/ns_log.h"
#include "foundation/string_format.h"

namespace qv {

void log_formatted(const char* format, const char* first, const char* second) {
    const std::vector<ns::FormatArg> args{ns::FormatArg(first), ns::FormatArg(second)};
    ns::NSLog(ns::stringWithFormat(format, args));
}

}  // namespace qv
