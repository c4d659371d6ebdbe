#pragma once
// The "data-ovra-para" attribute text: the per-paragraph overrides of an area as base64 of a
// compact JSON array, written by the projection and read by the area-text reader and the text
// session. Reading is all or nothing: a malformed text gives no overrides at all.

#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// Empty when every override is empty; trailing empty overrides are not written. The kinsoku
// settings and the list marker do not travel in this text.
[[nodiscard]] std::string encode_para_overrides(const std::vector<AreaParaOverride>& overrides);
// The overrides without trailing empty ones; empty on any error.
[[nodiscard]] std::vector<AreaParaOverride> decode_para_overrides(const std::string& text);

}  // namespace svgscene
