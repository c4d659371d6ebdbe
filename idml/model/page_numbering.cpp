#include "idml/model/page_numbering.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/page_number_format.h"
#include "idml/package/package_scene.h"
#include "idml/package/validation/validation_index.h"
#include "idml/package/xml_text.h"

namespace idml {

namespace {

bool read_bool_attr(const svgscene::Node& element, const char* name, bool fallback) {
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a) return fallback;
    return a->value == "true" || a->value == "1";
}

// The text children of an element, references decoded, trimmed of blanks and line ends.
std::string element_text(const svgscene::Node& element) {
    std::string raw;
    for (const svgscene::Node& child : element.children) {
        if (child.kind == svgscene::NodeKind::text) raw += child.raw;
    }
    return trim_xml_space(xml_unescape(raw));
}

std::string numbering_style_of(const svgscene::Node& section) {
    const svgscene::Node* style = find_child(find_child(&section, "Properties"), "PageNumberStyle");
    if (!style) return "Arabic";
    const std::string text = element_text(*style);
    if (text == "$ID/") return "Arabic";
    const std::string canonical = canonical_numbering_style(text);
    return canonical.empty() ? "Arabic" : canonical;
}

}  // namespace

std::optional<std::int32_t> read_int_attr(const svgscene::Node& element, const char* name) {
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a || a->value.empty()) return std::nullopt;
    std::string_view text = a->value;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\v' || text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max() + std::int64_t{1};
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::vector<SectionModel> section_records(DocModel& model, const std::vector<PageItemModel>& pages) {
    std::vector<SectionModel> sections;
    const svgscene::Node* root = model.part_root_element(model.package_scene()->table.designmap);
    if (!root) return sections;
    std::vector<std::pair<std::string, std::int32_t>> page_selfs;
    page_selfs.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        page_selfs.emplace_back(pages[i].attr("Self"), static_cast<std::int32_t>(i));
    for (const svgscene::Node& child : root->children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "Section") continue;
        SectionModel s;
        s.self = child.attr("Self");
        s.name = child.attr("Name");
        s.section_prefix = child.attr("SectionPrefix");
        s.marker = child.attr("Marker");
        s.include_section_prefix = read_bool_attr(child, "IncludeSectionPrefix", false);
        s.continue_numbering = read_bool_attr(child, "ContinueNumbering", true);
        s.page_number_start = read_int_attr(child, "PageNumberStart");
        s.length = read_int_attr(child, "Length").value_or(0);
        s.alternate_layout_length = read_int_attr(child, "AlternateLayoutLength");
        const std::string start = child.attr("PageStart");
        if (!start.empty()) {
            for (const auto& [self, index] : page_selfs) {
                if (self == start) {
                    s.start_page = index;
                    break;
                }
            }
        }
        s.page_number_style = numbering_style_of(child);
        s.node = child.nid;
        sections.push_back(std::move(s));
    }
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SectionModel& a, const SectionModel& b) {
                         const auto key = [](const SectionModel& s) {
                             return s.start_page < 0 ? std::numeric_limits<std::int64_t>::max()
                                                     : std::int64_t{s.start_page};
                         };
                         return key(a) < key(b);
                     });
    settle_section_numbering(sections, static_cast<std::int32_t>(pages.size()));
    return sections;
}

void settle_section_numbering(std::vector<SectionModel>& sections, std::int32_t page_count) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        SectionModel& s = sections[i];
        if (s.start_page < 0) {
            s.page_count = 0;
            continue;
        }
        std::int32_t end = page_count;
        for (std::size_t j = i + 1; j < sections.size(); ++j) {
            if (sections[j].start_page >= 0) {
                end = sections[j].start_page;
                break;
            }
        }
        s.page_count = std::max(0, end - s.start_page);
    }
    const SectionModel* previous = nullptr;
    for (SectionModel& s : sections) {
        if (s.start_page < 0) continue;
        if (!s.continue_numbering) {
            s.first_number = s.page_number_start.value_or(1);
        } else if (!previous) {
            s.first_number = 1;
        } else {
            const std::int64_t first = std::int64_t{s.start_page} + previous->first_number -
                                       previous->start_page;
            s.first_number = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                first, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
        }
        previous = &s;
    }
}

std::vector<PageFolio> folios_from_sections(const std::vector<SectionModel>& settled,
                                            std::size_t page_count) {
    std::vector<PageFolio> out;
    out.reserve(page_count);
    for (std::size_t n = 0; n < page_count; ++n) {
        std::int32_t governing = -1;
        for (std::size_t i = 0; i < settled.size(); ++i) {
            const std::int32_t start = settled[i].start_page;
            if (start >= 0 && static_cast<std::size_t>(start) <= n)
                governing = static_cast<std::int32_t>(i);
        }
        PageFolio folio;
        if (governing < 0) {
            folio.number = static_cast<std::int32_t>(n + 1);
            folio.folio = std::to_string(n + 1);
        } else {
            const SectionModel& s = settled[static_cast<std::size_t>(governing)];
            const std::int64_t number =
                std::int64_t{s.first_number} + static_cast<std::int64_t>(n) - s.start_page;
            folio.number = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                number, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
            folio.folio = format_page_number(folio.number, s.page_number_style);
            if (s.include_section_prefix) folio.folio.insert(0, s.section_prefix);
            folio.section = governing;
        }
        out.push_back(std::move(folio));
    }
    return out;
}

std::vector<PageFolio> page_numbers_for(DocModel& model, const std::vector<PageItemModel>& pages) {
    return folios_from_sections(section_records(model, pages), pages.size());
}

std::vector<PageFolio> document_page_numbers(DocModel& model) {
    const std::vector<PageModel> pages = model.pages();
    return page_numbers_for(model, std::vector<PageItemModel>(pages.begin(), pages.end()));
}

}  // namespace idml
