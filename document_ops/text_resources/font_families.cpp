#include "document_ops/text_resources/font_families.h"

#include "idml/model/doc_model.h"

namespace idml {

namespace {

std::vector<const svgscene::Node*> children_named(const svgscene::Node& parent, std::string_view name) {
    std::vector<const svgscene::Node*> found;
    for (const svgscene::Node& child : parent.children)
        if (child.is_element() && svgscene::local_name(child.name) == name) found.push_back(&child);
    return found;
}

}  // namespace

std::vector<const svgscene::Node*> document_font_families(DocModel& model) {
    const svgscene::Node* top = model.part_root_element(model.fonts_part());
    if (top == nullptr) return {};
    return children_named(*top, "FontFamily");
}

std::vector<const svgscene::Node*> font_family_fonts(const svgscene::Node& family) {
    return children_named(family, "Font");
}

}  // namespace idml
