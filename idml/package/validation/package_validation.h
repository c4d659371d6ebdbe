#pragma once
// The package validation: every cross-reference of a package checked, the findings and their
// report texts, read by loading, saving and the new-document self-check.

#include <cstdint>
#include <string>
#include <vector>

namespace idml {

struct PartTable;
class PackageScene;

enum class FindingSeverity : std::int32_t { Error = 0, Warning = 1, Info = 2 };

struct ValidationFinding {
    FindingSeverity severity = FindingSeverity::Error;
    std::string part;     // path of the part holding the referring element
    std::string message;  // complete text of the finding
    std::string self;     // Self of the offending element; may be empty
    std::string check;    // one-letter code of the check
};

// Runs every check over the parts; never fails and never changes them.
[[nodiscard]] std::vector<ValidationFinding> validate_package(const PartTable& table);
[[nodiscard]] std::vector<ValidationFinding> validate_package(const PackageScene& package);

[[nodiscard]] const char* severity_name(FindingSeverity severity);
[[nodiscard]] std::uint32_t count_findings(const std::vector<ValidationFinding>& findings,
                                           FindingSeverity severity);
[[nodiscard]] bool has_errors(const std::vector<ValidationFinding>& findings);
// "validation: clean — no cross-reference findings", or the counts per severity.
[[nodiscard]] std::string validation_summary(const std::vector<ValidationFinding>& findings);
// n, " ", the noun, and "s" unless n is 1.
[[nodiscard]] std::string count_text(std::uint64_t n, const std::string& noun);
// The save refusal naming at most `limit` errors; empty when there is no error.
[[nodiscard]] std::string save_refusal_text(const std::vector<ValidationFinding>& findings,
                                            std::size_t limit);

}  // namespace idml
