#pragma once
// Text functions shared by the new-document part writers (attribute texts, replacing one
// attribute value, putting the chosen base fonts into a template) and the spread plan that
// groups the pages of a document into spreads.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/package/new_document/new_document_settings.h"

namespace idml {

// One spread of a plan.
struct SpreadPlanEntry {
    std::int32_t spread_index = 0;
    std::int32_t first_page = 1;  // counted from 1
    std::int32_t page_count = 1;
    bool binding_at_one = false;
    std::int32_t binding_location = 0;  // pages left of the spine
    bool grouped = false;
    std::string group_name;
    std::uint8_t group_flag = 0;
};

// Consecutive pages that must share one spread.
struct PageGroup {
    std::int32_t binding_location = 0;
    std::uint8_t flag = 0;
    std::string name;
};

// ` name="value"` without escaping (the values cannot hold markup).
[[nodiscard]] std::string int_attr(const char* name, int value);
[[nodiscard]] std::string number_attr(const char* name, double value);
[[nodiscard]] std::string bool_attr(const char* name, bool value);

// Replaces the value of the first ` name="` in the text (escaped for an attribute).
[[nodiscard]] std::string set_first_attr_value(std::string text, const char* name,
                                               const std::string& value);

// Puts the settings' base and CJK fonts in place of the stock ones; `anchor` chooses the start
// tag whose FontStyle changes (empty: the first FontStyle of the text).
[[nodiscard]] std::string apply_base_fonts(std::string text, const NewDocumentSettings& settings,
                                           const std::string& anchor);

[[nodiscard]] std::vector<SpreadPlanEntry> plan_spreads(int page_count, bool facing);
[[nodiscard]] std::vector<SpreadPlanEntry> plan_spreads_grouped(
    int page_count, bool facing, const std::vector<std::int32_t>& group_of_page,
    const std::vector<PageGroup>& groups);

}  // namespace idml
