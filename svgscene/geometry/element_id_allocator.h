#pragma once
// Mints element ids that no element of a document used when the allocator was made and that it
// never hands out twice. Made for one operation (or shared) by every command that adds elements.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "svgscene/core/node.h"

namespace svgscene {

// A plain value: keeps the prefix and the set of used ids, not the document.
class IdAllocator {
public:
    // `root` is the document node; the first `svg` child's non-empty `nonce` joins the prefix.
    explicit IdAllocator(const Node& root);

    // "svg_[nonce_]N" for the smallest N not yet used, starting at 1.
    [[nodiscard]] std::string next();

    std::string prefix;
    std::unordered_set<std::string> used;
    std::int32_t counter = 0;
};

}  // namespace svgscene
