#pragma once
// The number text of the proxy SVG: the shortest "%.*g" form (15, 16 or 17 significant digits)
// that reads back as the same double, "0" for infinities and NaN, never under the user's locale.
// One function, shared with the new-document writer.

#include <string>

#include "idml/package/new_document/new_document_services.h"

namespace idml {

[[nodiscard]] inline std::string number_text(double value) { return format_number_g(value); }

}  // namespace idml
