#include "text/story/tab_list_text.h"

#include "text/composer/tab_stop_text.h"

namespace idml::proxy {

bool read_tab_list(const std::string& text, std::vector<TabStop>& out) {
    out.clear();
    std::vector<svgscene::AreaTabStop> parsed;
    if (!svgscene::parse_tab_stops(text, parsed)) return false;
    out.reserve(parsed.size());
    for (svgscene::AreaTabStop& stop : parsed) {
        const std::int32_t alignment = stop.alignment >= 0 && stop.alignment <= 3 ? stop.alignment : 0;
        out.push_back(TabStop{stop.position, alignment, std::move(stop.alignment_character),
                              std::move(stop.leader)});
    }
    return true;
}

std::string tab_list_text(const std::vector<TabStop>& stops) {
    std::vector<svgscene::AreaTabStop> converted;
    converted.reserve(stops.size());
    for (const TabStop& stop : stops) converted.push_back(area_tab_stop(stop));
    return svgscene::format_tab_stops(converted);
}

std::string para_tab_list_text(const ResolvedParaAttrs& attrs) { return tab_list_text(attrs.tab_stops); }

}  // namespace idml::proxy
