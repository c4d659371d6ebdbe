#pragma once
// The result record of a package operation (guides, preferences and the other page commands),
// moved to the caller, and its two standard forms: a refusal and a no-op.

#include <string>
#include <vector>

namespace idml {

struct PageOpResult {
    bool ok = false;
    std::string error;
    std::string undo_label;
    bool noop = false;  // a refusal that means there was nothing to change
    std::vector<std::string> new_selfs;
};

// Refused before anything was opened; carries no undo label.
[[nodiscard]] PageOpResult page_op_refusal(const std::string& message);
// The transaction recorded no change.
[[nodiscard]] PageOpResult page_op_noop(const std::string& message, const std::string& undo_label);

}  // namespace idml
