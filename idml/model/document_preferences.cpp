// The document preferences the page readers need: facing pages, page binding, the pasteboard
// and the page-item defaults, each with its default when the element or attribute is missing.
#include <string_view>

#include "idml/model/doc_model.h"

namespace idml {

bool is_right_to_left(const std::string& text) { return text == "RightToLeft"; }

bool DocModel::facing_pages() {
    const svgscene::Node* p = preference("DocumentPreference");
    return p && std::string_view(p->attr_cstr("FacingPages")) == "true";
}

bool DocModel::right_to_left_binding() {
    const svgscene::Node* p = preference("DocumentPreference");
    return p && is_right_to_left(p->attr_cstr("PageBinding"));
}

PasteboardPref DocModel::pasteboard_preference() {
    PasteboardPref out;
    const svgscene::Node* p = preference("PasteboardPreference");
    if (!p) return out;
    out.present = true;
    out.minimum_space = p->attr_number_cstr("MinimumSpaceAboveAndBelow", 0);
    if (const svgscene::Attribute* margins = p->find_attr("PasteboardMargins")) {
        std::vector<double> numbers;
        if (parse_number_list(margins->value, numbers) && numbers.size() == 2) {
            out.margin_x = numbers[0];
            out.margin_y = numbers[1];
        }
    }
    return out;
}

std::optional<std::string> DocModel::page_item_default(const std::string& name) {
    const svgscene::Node* p = preference("PageItemDefault");
    if (!p) return std::nullopt;
    const svgscene::Attribute* a = p->find_attr(name);
    if (!a) return std::nullopt;
    return a->value;
}

}  // namespace idml
