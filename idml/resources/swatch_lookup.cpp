// The shared swatch element lookup.
#include "idml/resources/swatch_lookup.h"

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"

namespace idml {

const svgscene::Node* find_resource_element(DocModel& model, const std::string& self) {
    if (self.empty()) return nullptr;
    const PartNodeRef ref = model.find_self_checked(self);
    if (ref.part < 0 || ref.node == 0) return nullptr;
    return model.resolve(ref);
}

std::string resource_local_name(const svgscene::Node& node) {
    return std::string(svgscene::local_name(node.name));
}

double resource_number_attr(const svgscene::Node& node, const char* name, double fallback) {
    const svgscene::AttrValue v = node.attr_opt(name);
    double out = fallback;
    if (v.present && parse_number(v.value, out)) return out;
    return fallback;
}

}  // namespace idml
