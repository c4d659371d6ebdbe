#pragma once
// The error record that shim operations fill through an optional `ns::Error*` out-parameter
// (file and folder operations, JSON reading): the user text, a code and a domain.

#include <cstdint>
#include <string>

namespace ns {

struct Error {
    std::string localizedDescription;  // shown to the user
    std::int64_t code = 0;
    std::string domain;
};

}  // namespace ns
