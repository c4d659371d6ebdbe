#pragma once
// Section records of designmap.xml and the page numbers and names they give every page: the
// number within its section and the folio (the section prefix when included, then the number in
// the section's style). Read by the model's page table; no state, nothing cached.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"

namespace idml {

class DocModel;

struct SectionModel {
    std::string self;
    std::string name;
    std::string section_prefix;
    std::string marker;
    bool include_section_prefix = false;
    bool continue_numbering = true;
    std::optional<std::int32_t> page_number_start;
    std::string page_number_style = "Arabic";
    std::int32_t start_page = -1;  // position of the PageStart page; -1 when it names none
    std::int32_t length = 0;
    std::optional<std::int32_t> alternate_layout_length;
    std::int32_t page_count = 0;    // settled
    std::int32_t first_number = 1;  // settled
    std::uint64_t node = 0;
};

struct PageFolio {
    std::int32_t number = 0;
    std::string folio;
    std::int32_t section = -1;  // index into the sorted section list; -1 when none governs
};

// The Section children of the designmap root, sorted stably by start page (sections naming no
// page of `pages` last) and settled against `pages`.
[[nodiscard]] std::vector<SectionModel> section_records(DocModel& model,
                                                        const std::vector<PageItemModel>& pages);
// Fills page count and first number of every record in place.
void settle_section_numbering(std::vector<SectionModel>& sections, std::int32_t page_count);
[[nodiscard]] std::vector<PageFolio> folios_from_sections(const std::vector<SectionModel>& settled,
                                                          std::size_t page_count);
// One record per page, in the order given.
[[nodiscard]] std::vector<PageFolio> page_numbers_for(DocModel& model,
                                                      const std::vector<PageItemModel>& pages);
[[nodiscard]] std::vector<PageFolio> document_page_numbers(DocModel& model);

// The leading decimal integer of an attribute (blanks, optional sign, digits), saturating at
// the int32 limits; absent when none is there.
[[nodiscard]] std::optional<std::int32_t> read_int_attr(const svgscene::Node& element,
                                                        const char* name);

}  // namespace idml
