#pragma once
// The object-style cascade of a page item: one attribute, or one child element merged attribute
// by attribute, through the item itself, the object styles of its Based On chain, the document's
// PageItemDefault and the built-in defaults table. Pure readers over a model; nothing cached.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;

// Where a value came from.
enum SourceKind : std::int32_t {
    kSourceNone = 0,
    kSourceItem = 1,            // the item's Self
    kSourceObjectStyle = 2,     // that style's Self
    kSourcePageItemDefault = 3, // "PageItemDefault"
    kSourceBuiltIn = 4,         // "Appendix C"
    kSourceFamilyStyle = 5,     // a style of another family; its Self
};

struct ResolvedAttr {
    bool found = false;
    std::string value;
    std::int32_t source = kSourceNone;
    std::string source_name;
};

struct AttrSource {
    std::string name;
    std::string value;
    std::int32_t source = kSourceNone;
    std::string source_name;
};

// Owned by the caller; `element` is a merged copy, never a node of the document.
struct EffectiveElement {
    bool present = false;
    svgscene::Node element;
    std::vector<AttrSource> sources;  // in first-contribution order
    std::int32_t source = kSourceNone;
    std::string source_name;
};

[[nodiscard]] std::string effective_object_style(DocModel& model, const PageItemModel& item);
[[nodiscard]] std::string based_on_self(const svgscene::Node& style);
[[nodiscard]] std::vector<std::string> object_style_chain(DocModel& model, const std::string& style);
[[nodiscard]] ResolvedAttr resolve_item_attr(DocModel& model, const PageItemModel& item,
                                             const std::string& name);
[[nodiscard]] ResolvedAttr style_chain_attr(DocModel& model, const std::string& style,
                                            const std::string& name);
[[nodiscard]] EffectiveElement effective_item_element(DocModel& model, const PageItemModel& item,
                                                      const std::string& element,
                                                      const std::string& key);
[[nodiscard]] EffectiveElement effective_style_element(DocModel& model, const std::string& style,
                                                       const std::string& element,
                                                       const std::string& key);
[[nodiscard]] EffectiveElement effective_family_element(DocModel& model, const std::string& family,
                                                        const std::string& style,
                                                        const std::string& element,
                                                        const std::string& key);
// One layer of the merge; `gate` (may be null) is the style whose switches gate the layer.
void merge_element_layer(const svgscene::Node& layer, const std::string& element, bool gated,
                         const svgscene::Node* gate, std::int32_t source,
                         const std::string& source_name, EffectiveElement& into);
// The built-in default of an attribute (exact, case-sensitive); absent for any other name.
[[nodiscard]] std::optional<std::string> appendix_c_default(const std::string& name);
[[nodiscard]] const svgscene::Node* first_child_named(const svgscene::Node* node,
                                                      const std::string& name);
[[nodiscard]] const svgscene::Node* child_for_key(const svgscene::Node* node,
                                                  const std::string& element,
                                                  const std::string& key);
[[nodiscard]] const svgscene::Node* node_or_null(const EffectiveElement& merged);

}  // namespace idml
