#pragma once
// Authoring a missing document preference element into Resources/Preferences.xml from its
// built-in default text, at its place in the canonical order and indented like its neighbours;
// and the parser that turns an element text into a detached node ready for insertion. Used by
// the preference and print commands and the preview images part.

#include <cstdint>
#include <string>

#include "svgscene/core/node.h"

namespace idml {

class PackageScene;
class PackageTransaction;

struct PreferenceAuthoring {
    bool present = false;   // the element exists now
    bool authored = false;  // this call created it
    std::int32_t part = -1;  // index of Resources/Preferences.xml; -1 when not found
    std::uint64_t node = 0;  // the element's node id in that part; 0 when none
    std::string message;     // why it is not present; empty otherwise
};

// Finds the preference element `name` below the preferences element, or inserts its default
// text through `transaction`. Changes the package only through the transaction.
[[nodiscard]] PreferenceAuthoring author_preference(PackageScene& package,
                                                    PackageTransaction& transaction,
                                                    const std::string& name);

// The first element of the parsed text, moved out with every node id set to 0 so that an
// insertion mints fresh ids; an empty node (no name, no children) when the text has no element.
[[nodiscard]] svgscene::Node parse_detached_element(const std::string& xml);

}  // namespace idml
