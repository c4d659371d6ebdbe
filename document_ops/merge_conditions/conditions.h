#pragma once
// The document's conditions and users as the text chrome reads them: the Condition table with
// each condition's visibility, indicator and colour, the test whether conditioned text is shown,
// and the DocumentUser table whose colours mark notes and tracked changes.

#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

struct ConditionRecord {
    std::string self;
    std::string name;
    bool visible = true;
    std::string indicator_method;
    std::string underline_appearance;
    std::string color;  // "#rrggbb"
};

struct DocumentUserRecord {
    std::string self;
    std::string color;  // "#rrggbb"
};

// The colour of a condition or user that has none the table knows.
inline constexpr const char* kUnknownChromeColor = "#8c8c8c";

// The designmap's Condition elements in document order; empty when it has none.
[[nodiscard]] std::vector<ConditionRecord> read_conditions(DocModel& document);
// The designmap's DocumentUser elements in document order.
[[nodiscard]] std::vector<DocumentUserRecord> read_users(DocModel& document);

// The names of an AppliedConditions value, split at blanks, tabs and line ends.
[[nodiscard]] std::vector<std::string> split_condition_list(const std::string& value);
// The condition whose Self is `name`; null for none and for an empty name.
[[nodiscard]] const ConditionRecord* find_condition(const std::vector<ConditionRecord>& conditions,
                                                    const std::string& name);
// False only when every condition the list names exists and is invisible.
[[nodiscard]] bool conditions_shown(const std::string& applied,
                                    const std::vector<ConditionRecord>& conditions);
// The colour of the user `self`; kUnknownChromeColor when the table does not hold it.
[[nodiscard]] std::string user_color_hex(const std::vector<DocumentUserRecord>& users,
                                         const std::string& self);

// A Note's or Change's author: its UserName and AppliedDocumentUser (empty for a null element).
struct AuthorRecord {
    std::string user_name;
    std::string applied_user;
};
[[nodiscard]] AuthorRecord read_author(const svgscene::Node* element);

}  // namespace idml
