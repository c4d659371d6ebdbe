// Reading the composite fonts of Resources/Fonts.xml.
#include "document_ops/text_resources/composite_font_plan.h"

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"

namespace idml {

namespace {

// A present attribute that holds one number, else the fallback (an empty value included).
double number_attr(const svgscene::Node& element, const char* name, double fallback) {
    const svgscene::Attribute* a = element.find_attr(name);
    double value = fallback;
    if (a && parse_number(a->value, value) && std::isfinite(value)) return value;
    return fallback;
}

bool true_attr(const svgscene::Node& element, const char* name) {
    const svgscene::Attribute* a = element.find_attr(name);
    return a && a->value == "true";
}

CompositeFontPlanEntry read_entry(const svgscene::Node& e) {
    CompositeFontPlanEntry entry;
    entry.self = e.attr("Self");
    entry.name = e.attr("Name");
    entry.class_name = drop_id_prefix(entry.name);
    entry.font_family = element_property(e, "AppliedFont");
    entry.font_style = drop_id_prefix(e.attr("FontStyle"));
    entry.relative_size = number_attr(e, "RelativeSize", 100);
    entry.horizontal_scale = number_attr(e, "HorizontalScale", 100);
    entry.vertical_scale = number_attr(e, "VerticalScale", 100);
    entry.baseline_shift = number_attr(e, "BaselineShift", 0);
    entry.locked = true_attr(e, "Locked");
    entry.scale_option = true_attr(e, "ScaleOption");
    entry.custom_characters = e.attr("CustomCharacters");
    return entry;
}

bool named(const svgscene::Node& node, std::string_view local) {
    return node.is_element() && svgscene::local_name(node.name) == local;
}

}  // namespace

std::string drop_id_prefix(const std::string& text) {
    return text.size() > 4 && text.compare(0, 4, "$ID/") == 0 ? text.substr(4) : text;
}

std::string element_property(const svgscene::Node& element, const std::string& name) {
    std::string value = element.attr(name);
    if (!value.empty()) return value;
    for (const svgscene::Node& child : element.children) {
        if (!named(child, "Properties")) continue;
        for (const svgscene::Node& property : child.children)
            if (named(property, name)) return property.child_text();
        break;
    }
    return {};
}

std::vector<CompositeFontPlan> composite_font_plans(DocModel& model) {
    std::vector<CompositeFontPlan> plans;
    const svgscene::Node* root = model.part_root_element(model.fonts_part());
    if (!root) return plans;
    for (const svgscene::Node& font : root->children) {
        if (!named(font, "CompositeFont")) continue;
        CompositeFontPlan plan;
        plan.name = font.attr("Name");
        plan.display_name = drop_id_prefix(plan.name);
        plan.self = font.attr("Self");
        for (const svgscene::Node& e : font.children)
            if (named(e, "CompositeFontEntry")) plan.entries.push_back(read_entry(e));
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace idml
