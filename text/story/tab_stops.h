#pragma once
// The tab stops of a paragraph: read from a TabList property on the paragraph range, its
// paragraph style chain or the text defaults, sorted by position with one stop per position,
// and converted for the composer.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "svgscene/core/node.h"
#include "text/composer/area_types.h"

namespace idml::proxy {

struct TabStop {
    double position = 0;
    std::int32_t alignment = 0;  // 0 left, 1 center, 2 right, 3 on a character
    std::string alignment_character = ".";
    std::string leader;

    friend bool operator==(const TabStop&, const TabStop&) = default;
};

struct TabListHit {
    bool found = false;
    std::vector<TabStop> stops;
    std::int32_t source = 0;  // an AttrSource: 4, 5 or 6
    std::string source_name;
};

// An empty TabList counts as found: it hides the stops of the styles and defaults below it.
[[nodiscard]] TabListHit paragraph_tab_list(DocModel& model, const PartNodeRef& paragraph);
// Sorted by position; of stops at one position the last in document order stays.
[[nodiscard]] std::vector<TabStop> read_tab_list_element(const svgscene::Node& tab_list);
// True when the ListItem had a finite Position.
bool read_tab_stop(const svgscene::Node& item, TabStop& stop);
[[nodiscard]] bool tab_alignment_code(const std::string& word, std::int32_t& code);
[[nodiscard]] std::string tab_alignment_name(std::int32_t code);
[[nodiscard]] svgscene::AreaTabStop area_tab_stop(const TabStop& stop);

}  // namespace idml::proxy
