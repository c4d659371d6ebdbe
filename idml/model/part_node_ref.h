#pragma once
// The address of one element of an opened package (part index and node id) and the places of
// one Self value across parts. No node pointer is kept, so an address outlives edits and is
// resolved again on each use. Used by the document model and everything that reads through it.

#include <cstdint>
#include <vector>

namespace idml {

struct PartNodeRef {
    std::int32_t part = -1;  // -1 for none
    std::uint64_t node = 0;  // 0 for none

    friend bool operator==(const PartNodeRef& a, const PartNodeRef& b) {
        return a.part == b.part && a.node == b.node;
    }
    friend bool operator!=(const PartNodeRef& a, const PartNodeRef& b) { return !(a == b); }
};

// `first` is the place in the lowest-numbered part; `others` the places in other parts, in
// ascending part order, at most one per part.
struct SelfPlaces {
    PartNodeRef first;
    std::vector<PartNodeRef> others;
};

}  // namespace idml
