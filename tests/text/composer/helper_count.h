#pragma once
// Sets the process's compose helper count for a scope and puts the earlier count back.

#include <cstdint>

#include "text/composer/compose_helpers.h"

namespace qv::test {

class HelperCount {
public:
    explicit HelperCount(std::uint32_t n) : before_(svgscene::compose_helper_count()) {
        svgscene::set_compose_helper_count(n);
    }
    ~HelperCount() { svgscene::set_compose_helper_count(before_); }
    HelperCount(const HelperCount&) = delete;
    HelperCount& operator=(const HelperCount&) = delete;

private:
    std::uint32_t before_;
};

}  // namespace qv::test
