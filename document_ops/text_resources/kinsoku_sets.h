#pragma once
// Kinsoku sets of a document as the composer needs them: the description of a set by name and
// the decoding of a set's character string into code points. Until the document's own kinsoku
// tables are read, every set is reported "unknown", so the composer's built-in rules apply.

#include <cstdint>
#include <string>
#include <vector>

namespace idml {

class DocModel;

enum class KinsokuSetStatus : std::int32_t { unknown = 0, built_in = 1, document = 2 };

struct KinsokuSetDescription {
    KinsokuSetStatus status = KinsokuSetStatus::unknown;
    std::string key;
    std::string no_begin;
    std::string no_end;
    std::string hanging;
    std::string no_separate;
    std::string report;
    std::string name;
    std::string source;
};

[[nodiscard]] KinsokuSetDescription resolve_kinsoku_set(DocModel& model, const std::string& name);

// UTF-8 decoded leniently: a byte that starts no well-formed sequence stands for itself.
[[nodiscard]] std::vector<std::uint32_t> kinsoku_code_points(const std::string& text);

}  // namespace idml
