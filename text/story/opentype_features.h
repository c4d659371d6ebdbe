#pragma once
// The OpenType switches of a run turned into the ordered feature settings that shaping applies.

#include <cstdint>
#include <string>
#include <vector>

namespace idml::proxy {

struct OpenTypeAttrs;

struct FeatureSetting {
    std::string tag;
    std::int32_t value = 0;

    friend bool operator==(const FeatureSetting&, const FeatureSetting&) = default;
};

[[nodiscard]] std::vector<FeatureSetting> feature_settings_of(const OpenTypeAttrs& attrs);

// The settings as CSS font-feature-settings text: "tag" value pairs joined by ",".
[[nodiscard]] std::string feature_settings_text(const std::vector<FeatureSetting>& list);

}  // namespace idml::proxy
