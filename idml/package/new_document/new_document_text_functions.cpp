#include "idml/package/new_document/new_document_text_functions.h"

#include <algorithm>

#include "idml/package/new_document/new_document_fonts.h"
#include "idml/package/new_document/new_document_services.h"

namespace idml {

std::string int_attr(const char* name, int value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

std::string number_attr(const char* name, double value) {
    return std::string(" ") + name + "=\"" + format_number_g(value) + "\"";
}

std::string bool_attr(const char* name, bool value) {
    return std::string(" ") + name + "=\"" + (value ? "true" : "false") + "\"";
}

std::string set_first_attr_value(std::string text, const char* name, const std::string& value) {
    const std::string needle = std::string(" ") + name + "=\"";
    const auto at = text.find(needle);
    if (at == std::string::npos) return text;
    const auto value_start = at + needle.size();
    const auto value_end = text.find('"', value_start);
    if (value_end == std::string::npos) return text;
    text.replace(value_start, value_end - value_start, xml_escape_attr(value));
    return text;
}

std::string apply_base_fonts(std::string text, const NewDocumentSettings& settings,
                             const std::string& anchor) {
    if (fonts_are_defaults(settings)) return text;
    const std::string latin = applied_font_token("Minion Pro");
    if (text.find(latin) != std::string::npos) {
        text = anchor.empty()
                   ? set_first_attr_value(std::move(text), "FontStyle", settings.base_font.face)
                   : set_attr_in_tag(text, anchor, "FontStyle", settings.base_font.face);
        text = replace_all(std::move(text), latin, applied_font_token(settings.base_font.family));
    }
    const std::string kanji = applied_font_token("Kozuka Mincho Pr6N");
    if (text.find(kanji) != std::string::npos) {
        text = replace_all(std::move(text), kanji, applied_font_token(settings.cjk_font.family));
    }
    return text;
}

std::vector<SpreadPlanEntry> plan_spreads(int page_count, bool facing) {
    return plan_spreads_grouped(page_count, facing, {}, {});
}

std::vector<SpreadPlanEntry> plan_spreads_grouped(int page_count, bool facing,
                                                  const std::vector<std::int32_t>& group_of_page,
                                                  const std::vector<PageGroup>& groups) {
    auto group_of = [&](int page) -> int {
        if (page < 0 || static_cast<std::size_t>(page) >= group_of_page.size()) return -1;
        const std::int32_t g = group_of_page[static_cast<std::size_t>(page)];
        return g >= 0 && static_cast<std::size_t>(g) < groups.size() ? g : -1;
    };
    std::vector<SpreadPlanEntry> plan;
    if (page_count > 0) plan.reserve(static_cast<std::size_t>(page_count / 2 + 1));
    int i = 0;
    while (i < page_count) {
        SpreadPlanEntry entry;
        entry.spread_index = static_cast<std::int32_t>(plan.size());
        entry.first_page = i + 1;
        const int g = group_of(i);
        if (g >= 0) {
            int n = 1;
            while (i + n < page_count && group_of(i + n) == g) ++n;
            const PageGroup& group = groups[static_cast<std::size_t>(g)];
            entry.page_count = n;
            entry.binding_location = std::clamp(group.binding_location, 0, n);
            entry.grouped = true;
            entry.group_name = group.name;
            entry.group_flag = group.flag;
            i += n;
        } else if (facing && i % 2 == 1) {
            const bool alone = i == page_count - 1 || group_of(i + 1) >= 0;
            entry.page_count = alone ? 1 : 2;
            entry.binding_location = 1;
            i += entry.page_count;
        } else {
            entry.page_count = 1;
            entry.binding_location = 0;
            i += 1;
        }
        entry.binding_at_one = entry.binding_location == 1;
        plan.push_back(std::move(entry));
    }
    return plan;
}

}  // namespace idml
