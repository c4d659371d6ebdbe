#include "document_ops/merge_conditions/conditional_text_settings.h"

#include "idml/model/doc_model.h"

namespace idml {

ConditionalTextSettings read_conditional_text_settings(DocModel& model) {
    ConditionalTextSettings settings;
    const svgscene::Node* e = model.preference("ConditionalTextPreference");
    if (!e) return settings;
    if (const std::string show = e->attr("ShowConditionIndicators"); !show.empty())
        settings.show_condition_indicators = show;
    settings.active_condition_set = e->attr("ActiveConditionSet");
    return settings;
}

}  // namespace idml
