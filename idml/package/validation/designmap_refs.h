#pragma once
// Where new children of the designmap go and how they are indented: the grouping order of
// designmap references, the reference kind of a part path, existing-reference lookup and the
// packaging namespace prefix. Used by transactions, validation and every command adding parts.

#include <cstddef>
#include <cstdint>
#include <string>

#include "svgscene/core/node.h"

namespace idml {

// Group of a designmap child, 0 (Properties) to 27 (everything else); references stand in
// ascending kind order.
using DesignmapKind = std::int32_t;

struct DesignmapReference {
    bool found = false;
    DesignmapKind kind = 27;
    std::string element;  // local name of the reference element; empty when not found
};

// The IDML packaging namespace, bound to the prefix "idPkg" by convention.
inline constexpr const char* kPackagingNamespace =
    "http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging";

// The whitespace found between an element's children; "\n\t" when none qualifies.
[[nodiscard]] std::string children_separator(const svgscene::Node& parent);
[[nodiscard]] DesignmapKind designmap_kind_of(const std::string& name);
// The child index at which a reference of `kind` keeps the designmap's grouping.
[[nodiscard]] std::size_t designmap_insert_index(const svgscene::Node& designmap_root,
                                                 DesignmapKind kind);
[[nodiscard]] DesignmapReference designmap_reference_for_path(const std::string& path);
// Index of the first element child named `element` (local name) whose src is `src`; -1 when none.
[[nodiscard]] int find_designmap_reference(const svgscene::Node& designmap_root,
                                           const std::string& element, const std::string& src);
[[nodiscard]] std::string idpkg_prefix(const svgscene::Node& designmap_root);
// First element below `node` (not the node itself), pre-order, with that local name.
[[nodiscard]] const svgscene::Node* find_descendant_by_local_name(const svgscene::Node& node,
                                                                  const std::string& name);

}  // namespace idml
