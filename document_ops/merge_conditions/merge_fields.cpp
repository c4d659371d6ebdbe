#include "document_ops/merge_conditions/merge_fields.h"

#include <algorithm>

namespace idml {

std::vector<MergeFieldOccurrence> find_merge_fields(const std::string& text,
                                                    const std::vector<std::string>& names) {
    std::vector<MergeFieldOccurrence> found;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = text.find("<<", from);
        if (open == std::string::npos) break;
        const std::size_t close = text.find(">>", open + 2);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 2, close - open - 2);
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            found.push_back({open, close + 2 - open, name});
            from = close + 2;
        } else {
            from = open + 1;
        }
    }
    return found;
}

}  // namespace idml
