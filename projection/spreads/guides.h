#pragma once
// Ruler guides: reading a page's Guide elements into records, collecting the guides a projection
// shows (the pages' own and, where a spread shows master items, those of the master pages that
// apply), placing them in projected coordinates and writing one line element per guide.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "projection/spreads/project_options.h"

namespace idml::proxy {

struct GuideRecord {
    std::string self;
    std::string page;
    std::string spread;
    std::string master_page;  // the master-spread page a master guide comes from
    bool vertical = false;
    double location = 0;
    double coord = 0;  // where the line is drawn in the projection
    bool locked = false;
    std::string layer;
    bool layer_hides = false;  // the guide's layer hides guides: not drawn
    bool layer_locks = false;  // the guide's layer locks guides
    bool fit_to_page = false;
    Rect page_bounds;
    std::string guide_type;
    double zone = 0;
    bool zone_present = false;
    double view_threshold = 5.0;
    std::int32_t page_index = -1;
    bool color_present = false;
    std::uint8_t r = 0, g = 208, b = 255;
};

// Layer Self -> (hides guides, locks guides).
using GuideLayerFlags = std::map<std::string, std::pair<bool, bool>>;

// The page's readable Guide children, in document order.
[[nodiscard]] std::vector<GuideRecord> page_guides(const PageItemModel& page);
// The line of a guide that does not exist yet.
[[nodiscard]] std::string guide_markup(const std::string& page_self, const std::string& spread_self,
                                       bool vertical, double coord, const Rect& extent,
                                       const std::string& indent);
[[nodiscard]] GuideLayerFlags guide_layer_flags(DocModel& model);
[[nodiscard]] std::vector<GuideRecord> collect_document_guides(DocModel& model);
[[nodiscard]] std::vector<GuideRecord> collect_guides(DocModel& model, const ProjectOptions& options);
[[nodiscard]] std::string guide_id(const GuideRecord& guide);
[[nodiscard]] std::string guide_line(const GuideRecord& guide, const Rect& extent,
                                     const std::string& indent);
// The number of Guide element children of a page.
[[nodiscard]] std::size_t guide_element_count(const PageItemModel& page);

}  // namespace idml::proxy
