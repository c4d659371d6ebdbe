// Page geometry derived from the document's page size and the spread's binding, for Page
// elements written without their own bounds and transform.
#include "idml/model/page_geometry.h"

#include <algorithm>
#include <vector>

#include "foundation/number_conversion.h"
#include "idml/model/doc_model.h"
#include "idml/model/page_item_model.h"

namespace idml {

bool is_page_without_geometry(const svgscene::Node& element) {
    return element.is_element() && svgscene::local_name(element.name) == "Page" &&
           !element.find_attr("GeometricBounds") && !element.find_attr("ItemTransform");
}

BoundsAttr preferred_page_bounds(DocModel& model) {
    BoundsAttr out;
    const svgscene::Node* pref = model.preference("DocumentPreference");
    if (!pref) return out;
    double width = 0, height = 0;
    const svgscene::Attribute* w = pref->find_attr("PageWidth");
    const svgscene::Attribute* h = pref->find_attr("PageHeight");
    if (!w || !h || !parse_number(w->value, width) || !parse_number(h->value, height)) return out;
    if (!(width > 0) || !(height > 0)) return out;
    out.valid = true;
    out.bottom = height;
    out.right = width;
    return out;
}

Mat2x3 side_by_side_page_transform(double width, double height, std::int32_t index,
                                   std::int32_t count, std::int32_t binding, bool right_to_left) {
    binding = std::clamp(binding, 0, std::max(count, 0));
    Mat2x3 m;
    const double slot = right_to_left ? double(binding) - 1 - index : double(index) - binding;
    m.tx = slot * width;
    m.ty = -height / 2;
    return m;
}

MatrixAttr derived_page_transform(const PageItemModel& page) {
    MatrixAttr out;
    const svgscene::Node* node = page.node();
    if (!node || !is_page_without_geometry(*node)) return out;
    const BoundsAttr size = preferred_page_bounds(*page.model);
    if (!size.valid) return out;
    const svgscene::Node* top = page.model->root(page.part);
    std::vector<const svgscene::Node*> chain;
    if (!top || !element_path_to(*top, page.node_id, chain) || chain.size() < 2) return out;
    const svgscene::Node& spread = *chain[chain.size() - 2];
    std::int32_t count = 0, index = -1;
    for (const svgscene::Node& child : spread.children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "Page") continue;
        if (&child == node) index = count;
        ++count;
    }
    if (index < 0) return out;
    // Without a usable BindingLocation the spine stands in the middle of the spread.
    std::int32_t binding = count / 2;
    double location = 0;
    if (const svgscene::Attribute* a = spread.find_attr("BindingLocation");
        a && parse_number(a->value, location))
        binding = qv::truncate_to_int32(location);
    out.valid = true;
    out.matrix = side_by_side_page_transform(size.right, size.bottom, index, count, binding,
                                             page.model->right_to_left_binding());
    return out;
}

}  // namespace idml
