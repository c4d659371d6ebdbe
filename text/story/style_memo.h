#pragma once
// The document's text preferences as run resolution needs them (superscript, subscript and
// small-cap sizes and positions), read over their defaults, and the style memo that run
// resolution may be given.

#include "idml/model/doc_model.h"

namespace idml {

struct TextPreferences {
    double superscript_size = 58.3;
    double superscript_position = 33.3;
    double subscript_size = 58.3;
    double subscript_position = 33.3;
    double small_cap = 70;
};

// The TextPreference element's attributes over the defaults; a value that is not one finite
// number keeps its default.
[[nodiscard]] TextPreferences read_text_preference(DocModel& model);

}  // namespace idml

namespace idml::proxy {

// Memoised style answers of one document (composite font plans among them); run resolution
// works without one.
class StyleMemo;

}  // namespace idml::proxy
