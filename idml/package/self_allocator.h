#pragma once
// The package's generator of unique Self values ("u" + lower-case hex), held by the package and
// filled from every Parsed part at load; transactions draw new Selfs from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace svgscene {
struct Node;
}

namespace idml {

// Owns its set of Self values; lives with its package on the package's thread.
class SelfAllocator {
public:
    // Forgets every value and sets the counter to 0.
    void reset();
    // Records a Self in use; a "u" + hex value raises the counter to its number.
    void add(std::string_view self);
    // Records the non-empty Self attribute of every element of the tree.
    void index_tree(const svgscene::Node& root);
    // A fresh Self: the next counter value not in use, recorded as in use.
    [[nodiscard]] std::string next();

    [[nodiscard]] bool contains(const std::string& self) const { return in_use_.count(self) > 0; }
    [[nodiscard]] std::uint64_t counter() const { return counter_; }
    [[nodiscard]] std::size_t size() const { return in_use_.size(); }

private:
    std::unordered_set<std::string> in_use_;
    std::uint64_t counter_ = 0;
};

}  // namespace idml
