#pragma once
// Composite fonts in run resolution: the document's plans as shared read-only records, the
// lookup of a run's applied font among them, and a component entry copied into a run.

#include <memory>
#include <string>
#include <vector>

#include "document_ops/text_resources/composite_font_plan.h"
#include "idml/model/doc_model.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

using SharedFontPlans = std::vector<std::shared_ptr<const CompositeFontPlan>>;

// One shared plan per composite font of the document, in document order.
[[nodiscard]] SharedFontPlans composite_font_plans(DocModel& model);

// The first plan whose Name is `name`, or whose display name is `name` without a leading
// "$ID/" (removed only when more characters follow it); null for an empty name or no match.
[[nodiscard]] std::shared_ptr<const CompositeFontPlan> find_composite_font_plan(
    const SharedFontPlans& plans, const std::string& name);

// The entry's font, numbers and flag into the run, then the font resolver's answer for the
// entry's family and style (the run's own style when the entry names none).
void apply_composite_component(DocModel& model, ResolvedTextAttrs& attrs,
                               const CompositeFontPlanEntry& entry);

}  // namespace idml::proxy
