#pragma once
// Whether the font a run asks for is available: the resolver's answer recorded in the run's
// attributes (found under another name, substituted or missing), and a frame's first-baseline
// offset as the composer's first-baseline model name.

#include <cstdint>
#include <string>

#include "idml/model/doc_model.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

// A font resolver's answer for one (family, style) request.
struct FontMatch {
    std::int32_t status = 0;  // 1 found, 2 substituted, 3 missing
    std::string family;
    std::string style;
    bool name_variant = false;  // found through a variant of the names, not the names themselves
};

// Records the answer in the run's substitute family and style, substituted and missing flags.
void apply_font_match(ResolvedTextAttrs& attrs, const FontMatch& match);

// Asks the document's font resolver about the run's font; nothing for a composite font or a
// document without a resolver.
void note_font_status(DocModel& model, ResolvedTextAttrs& attrs);

// The composer's first-baseline model name of a frame's FirstBaselineOffset value.
[[nodiscard]] std::string first_baseline_model(const std::string& first_baseline_offset);

}  // namespace idml::proxy
