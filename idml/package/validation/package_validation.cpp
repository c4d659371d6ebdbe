// Validation findings and their report texts.
#include "idml/package/validation/package_validation.h"

#include "idml/package/package_scene.h"
#include "idml/package/validation/style_reference_index.h"
#include "idml/package/validation/validation_checks.h"
#include "idml/package/validation/validation_index.h"

namespace idml {

std::vector<ValidationFinding> validate_package(const PartTable& table) {
    std::vector<ValidationFinding> findings;
    if (table.parts.empty()) return findings;
    ValidationIndex index;
    index.build(table);
    StyleReferenceIndex styles;
    StyleReferenceIndex::build(styles, table);
    check_part_references(index, findings);
    check_applied_masters(index, findings);
    check_layers(index, findings);
    check_page_starts(index, findings);
    check_text_threads(index, findings);
    check_colours(index, findings);
    check_styles(index, styles, findings);
    check_gradient_stops(index, findings);
    check_markup_tags(index, findings);
    check_page_counts(index, findings);
    check_unique_selfs(index, findings);
    check_languages(index, findings);
    check_fonts(index, findings);
    check_override_lists(index, findings);
    check_links_and_topics(index, findings);
    return findings;
}

std::vector<ValidationFinding> validate_package(const PackageScene& package) {
    return validate_package(package.table);
}

const char* severity_name(FindingSeverity severity) {
    switch (severity) {
        case FindingSeverity::Error: return "error";
        case FindingSeverity::Warning: return "warning";
        case FindingSeverity::Info: return "info";
    }
    return "?";
}

std::uint32_t count_findings(const std::vector<ValidationFinding>& findings,
                             FindingSeverity severity) {
    std::uint32_t n = 0;
    for (const auto& f : findings) n += f.severity == severity ? 1 : 0;
    return n;
}

bool has_errors(const std::vector<ValidationFinding>& findings) {
    return count_findings(findings, FindingSeverity::Error) > 0;
}

std::string validation_summary(const std::vector<ValidationFinding>& findings) {
    if (findings.empty()) return "validation: clean \xe2\x80\x94 no cross-reference findings";
    std::string text = "validation:";
    const char* separator = " ";
    const std::pair<FindingSeverity, const char*> nouns[] = {
        {FindingSeverity::Error, "error"},
        {FindingSeverity::Warning, "warning"},
        {FindingSeverity::Info, "info finding"}};
    for (const auto& [severity, noun] : nouns) {
        const std::uint32_t n = count_findings(findings, severity);
        if (n == 0) continue;
        text += separator + count_text(n, noun);
        separator = ", ";
    }
    return text;
}

std::string count_text(std::uint64_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string save_refusal_text(const std::vector<ValidationFinding>& findings, std::size_t limit) {
    const std::uint32_t errors = count_findings(findings, FindingSeverity::Error);
    if (errors == 0) return {};
    std::string text = "idml: refusing to save \xe2\x80\x94 " +
                       count_text(errors, "cross-reference error") +
                       " would produce a package InDesign cannot open:";
    std::size_t listed = 0;
    for (const auto& f : findings) {
        if (f.severity != FindingSeverity::Error || listed == limit) continue;
        text += "\n  - " + f.message;
        ++listed;
    }
    if (errors > listed)
        text += "\n  \xe2\x80\xa6 and " + std::to_string(errors - listed) + " more.";
    return text;
}

}  // namespace idml
