#pragma once
// Data-merge fields written into text as "<<Name>>": finding the occurrences of known field
// names, so that a preview can show a record's values in their place.

#include <cstddef>
#include <string>
#include <vector>

namespace idml {

struct MergeFieldOccurrence {
    std::size_t position = 0;  // of the opening "<<"
    std::size_t length = 0;    // through the closing ">>"
    std::string name;
};

// Each "<<" + a name of `names` + ">>" in `text`, left to right, not overlapping; a name that is
// not known leaves its brackets as text.
[[nodiscard]] std::vector<MergeFieldOccurrence> find_merge_fields(
    const std::string& text, const std::vector<std::string>& names);

}  // namespace idml
