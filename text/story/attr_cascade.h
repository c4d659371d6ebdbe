#pragma once
// The attribute cascade of story text: any text attribute of a paragraph or character range,
// looked up in the character range, its style chain, an extra style, the paragraph range, its
// style chain, the document's TextDefault and the built-in defaults, with the level that gave
// it. Readers ask for fixed lists of names in one call and read the answers by position.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "svgscene/core/node.h"

namespace idml::proxy {

enum AttrSource : std::int32_t {
    kSourceNone = 0,
    kSourceCharacterRange = 1,
    kSourceCharacterStyle = 2,
    kSourceExtraStyle = 3,
    kSourceParagraphRange = 4,
    kSourceParagraphStyle = 5,
    kSourceTextDefault = 6,
    kSourceBuiltIn = 7,
};

struct CascadeHit {
    bool found = false;
    std::string value;
    std::int32_t source = kSourceNone;
    std::string source_name;
};

struct ElementAttr {
    bool found = false;
    std::string value;
};

// An XML attribute (an empty value counts) before a <Properties> child of that name; an
// "object" child gives its first line, any other its whole text, trimmed.
[[nodiscard]] ElementAttr read_element_attr(const svgscene::Node* element, const std::string& name);

// One answer per name, in order. A range reference with part -1 stands for no range.
[[nodiscard]] std::vector<CascadeHit> resolve_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                    const PartNodeRef& character,
                                                    const std::vector<std::string>& names,
                                                    const std::string& extra_style = {});
[[nodiscard]] CascadeHit resolve_attr(DocModel& model, const PartNodeRef& paragraph,
                                      const PartNodeRef& character, const std::string& name);

// The trimmed value of a found, non-empty hit; else the default.
[[nodiscard]] std::string cascade_text_or(const CascadeHit& hit, const std::string& fallback);
[[nodiscard]] double cascade_number_or(const CascadeHit& hit, double fallback);
[[nodiscard]] bool cascade_bool_or(const CascadeHit& hit, bool fallback);

}  // namespace idml::proxy
