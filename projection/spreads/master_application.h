#pragma once
// Layer group opening tags and the application of master spreads to pages: which master page
// applies, through which matrices and clips, the chain of based-on masters (deepest first) and
// the ids master items and their clips carry. Called by the spread writer once per page and layer.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"

namespace idml::proxy {

// The opening tag of one layer group, indented by two blanks and ended by a line feed.
[[nodiscard]] std::string open_layer_group(const std::string& spread_self, const PageItemModel& layer,
                                           const std::string& transform, bool stub,
                                           const std::string& clip_id);

struct MasterLevel {
    std::int32_t depth = 0;
    std::string master;
    std::string master_page;
    Mat2x3 item_matrix;
    Mat2x3 clip_matrix;
    std::string clip_id;
};

struct MasterApplication {
    bool ok = false;
    std::string reason;  // why not; empty when ok
    std::string page;
    std::string spread;
    std::string master;
    std::string master_page;
    Mat2x3 item_matrix;
    Rect page_rect;
    Mat2x3 clip_matrix;
    std::vector<MasterLevel> levels;  // deepest base first
    std::string cycle;                // the chain when a based-on cycle was met
};

struct MasterApplicationEntry {
    MasterApplication application;
    std::string page_label;
    std::set<std::string> overridden;
};

// A clip-path definition of one rectangle (with its transform when not empty), as defs lines.
[[nodiscard]] std::string rect_clip_path_markup(const std::string& id, const Rect& r,
                                                const std::string& transform);
// False only when the spread's ShowMasterItems is exactly "false".
[[nodiscard]] bool shows_master_items(const PageItemModel& spread);

[[nodiscard]] MasterApplication master_application_for_page(const SpreadModel& spread,
                                                            const PageModel& page,
                                                            std::int32_t page_index, bool facing);
void build_master_levels(MasterApplication& app, const MasterSpreadModel& master,
                         const PageModel& master_page, const Mat2x3& t, const Mat2x3& t_inverse,
                         const Mat2x3& v, const Mat2x3& a, bool facing);
// The page's rectangle united with the other pages of its spread, in the page's coordinates.
[[nodiscard]] Rect master_clip_rect(const std::vector<PageModel>& pages, const PageModel& page);
[[nodiscard]] std::string master_clip_id(const std::string& page_self);
[[nodiscard]] std::string master_level_clip_id(const std::string& page_self,
                                               const std::string& other_self);
// The index of the page with that Self among the spread's pages; -1 when none.
[[nodiscard]] std::int32_t page_index_in_spread(const PageItemModel& spread,
                                                const std::string& page_self);

[[nodiscard]] std::string master_aux_id(const std::string& item_self, const std::string& page_self);
[[nodiscard]] std::string master_text_id(const std::string& item_self, const std::string& page_self);
[[nodiscard]] std::string master_text_path_host_id(const std::string& item_self,
                                                   const std::string& page_self);
[[nodiscard]] std::string master_text_path_id(const std::string& item_self,
                                              const std::string& page_self);

}  // namespace idml::proxy

namespace idml {

// Whether a master item touches a rectangle (true when the rectangle is empty or the item or
// its bounds cannot be found).
[[nodiscard]] bool master_item_overlaps(const PageItemModel& item, const Rect& rect);

}  // namespace idml
