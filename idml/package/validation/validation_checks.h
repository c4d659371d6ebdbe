#pragma once
// The fifteen cross-reference checks of a package validation, run in the order of their codes
// "a" to "o" over one run's index. Each appends its findings; none fails or stops early.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idml/package/validation/package_validation.h"
#include "idml/package/validation/style_reference_index.h"
#include "idml/package/validation/validation_index.h"

namespace idml {

using Findings = std::vector<ValidationFinding>;

void check_part_references(const ValidationIndex& index, Findings& findings);    // a
void check_applied_masters(const ValidationIndex& index, Findings& findings);    // b
void check_layers(const ValidationIndex& index, Findings& findings);             // c
void check_page_starts(const ValidationIndex& index, Findings& findings);        // d
void check_text_threads(const ValidationIndex& index, Findings& findings);       // e
void check_colours(const ValidationIndex& index, Findings& findings);            // f
void check_styles(const ValidationIndex& index, const StyleReferenceIndex& styles,
                  Findings& findings);                                           // g
void check_gradient_stops(const ValidationIndex& index, Findings& findings);     // h
void check_markup_tags(const ValidationIndex& index, Findings& findings);        // i
void check_page_counts(const ValidationIndex& index, Findings& findings);        // j
void check_unique_selfs(const ValidationIndex& index, Findings& findings);       // k
void check_languages(const ValidationIndex& index, Findings& findings);          // l
void check_fonts(const ValidationIndex& index, Findings& findings);              // m
void check_override_lists(const ValidationIndex& index, Findings& findings);     // n
void check_links_and_topics(const ValidationIndex& index, Findings& findings);   // o

// A PageCount text read as a C `long` of 32 bits reads it (base 10, leading white space and a
// sign allowed, nothing after the digits), out-of-range values saturating at the 32-bit limits;
// none when the text is not wholly such a number.
[[nodiscard]] std::optional<std::int32_t> parse_long32(const std::string& text);

// `selfs` holds the value as a <Language> of the designmap.
[[nodiscard]] bool is_designmap_language(const ValidationIndex& index, const std::string& value);

}  // namespace idml
