#pragma once
// The references to Self values across a package's parts: every attribute (other than Self)
// whose whole value is the Self of an element of the package, with the element that holds it.
// Swatch commands count the uses of a colour with it before promoting or merging.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace idml {

class PackageScene;

struct SelfReference {
    std::int32_t part = -1;
    std::uint64_t node = 0;
    std::string element;    // local name of the element that holds the reference
    std::string attribute;  // the attribute's name as written
    std::string self;       // the referenced Self
};

class ReferenceIndex {
public:
    ReferenceIndex() = default;
    explicit ReferenceIndex(const PackageScene& package) { rebuild(package); }

    void rebuild(const PackageScene& package);
    // The references to that Self, in package order; empty for an empty Self.
    [[nodiscard]] std::vector<SelfReference> references_to(const std::string& self) const;
    // The paths of the parts that could not be read (Quarantined), in package order.
    [[nodiscard]] const std::vector<std::string>& unreadable_parts() const { return unreadable_; }
    [[nodiscard]] std::size_t size() const { return references_.size(); }

private:
    std::vector<SelfReference> references_;
    std::unordered_map<std::string, std::vector<std::size_t>> by_self_;
    std::vector<std::string> unreadable_;
};

}  // namespace idml
