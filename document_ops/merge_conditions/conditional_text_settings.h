#pragma once
// The document's conditional-text settings as the text chrome needs them: whether condition
// indicators are shown and whether they print, from its ConditionalTextPreference.

#include <string>

namespace idml {

class DocModel;

struct ConditionalTextSettings {
    std::string show_condition_indicators = "ShowIndicators";
    std::string active_condition_set;

    [[nodiscard]] bool shows_indicators() const {
        return show_condition_indicators != "HideIndicators";
    }
    [[nodiscard]] bool prints_indicators() const {
        return show_condition_indicators == "ShowAndPrintIndicators";
    }
};

// The defaults when the preference is absent or leaves a value out.
[[nodiscard]] ConditionalTextSettings read_conditional_text_settings(DocModel& model);

}  // namespace idml
