// Composite font plans of a document as run resolution uses them.
#include "text/story/composite_fonts.h"

namespace idml::proxy {

SharedFontPlans composite_font_plans(DocModel& model) {
    SharedFontPlans shared;
    for (CompositeFontPlan& plan : idml::composite_font_plans(model))
        shared.push_back(std::make_shared<const CompositeFontPlan>(std::move(plan)));
    return shared;
}

std::shared_ptr<const CompositeFontPlan> find_composite_font_plan(const SharedFontPlans& plans,
                                                                  const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string key = drop_id_prefix(name);
    for (const std::shared_ptr<const CompositeFontPlan>& plan : plans)
        if (plan && (plan->name == name || plan->display_name == key)) return plan;
    return nullptr;
}

void apply_composite_component(DocModel& model, ResolvedTextAttrs& attrs,
                               const CompositeFontPlanEntry& entry) {
    attrs.composite_component_font = entry.font_family;
    attrs.composite_relative_size = entry.relative_size;
    attrs.composite_baseline_shift = entry.baseline_shift;
    attrs.composite_horizontal_scale = entry.horizontal_scale;
    attrs.composite_vertical_scale = entry.vertical_scale;
    attrs.composite_flag = entry.scale_option;
    attrs.substitute_family = entry.font_family;
    attrs.substitute_style = entry.font_style.empty() ? attrs.font_style : entry.font_style;
    // Copies: the resolution may rewrite the two substitute texts it is given.
    const std::string family = attrs.substitute_family;
    const std::string style = attrs.substitute_style;
    model.apply_font_resolution(attrs, family, style);
}

}  // namespace idml::proxy
