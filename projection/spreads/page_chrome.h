#pragma once
// Page chrome: per page its box on the pasteboard, name, spread, margin and column guides, bleed
// and slug boxes, binding side and guide colours, in the coordinates of the projection; the
// projector's cache of the list; and the page lookups the view, guides and layout commands ask.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "projection/spreads/document_preference.h"
#include "projection/spreads/project_options.h"

namespace idml::proxy {

struct PageChromeInfo {
    std::string pageSelf;
    std::string pageName;
    std::string spreadSelf;
    std::int32_t spreadIndex = 0;
    std::int32_t page_index = 0;
    Rect page;
    Rect margin;
    Rect spread;  // the spread's pasteboard rectangle
    Rect pages;   // the union of the spread's pages
    std::vector<double> columnsX;
    bool uniform_columns = false;
    double columnGutter = 0;
    bool has_margins = false;
    Rect bleed;
    Rect slug;
    bool hasBleed = false;
    bool hasSlug = false;
    bool verso = false;
    std::uint8_t marginGuideRGB[3] = {236, 0, 140};
    std::uint8_t columnGuideRGB[3] = {133, 96, 168};
};

[[nodiscard]] std::vector<PageChromeInfo> page_chrome_of(DocModel& model, const ProjectOptions& options);
[[nodiscard]] std::vector<PageChromeInfo> page_chrome_all_spreads(DocModel& model);

// Margins and columns of a page; `m` maps the page's coordinates to the pasteboard.
void fill_page_margins(DocModel& model, const PageItemModel& page, const Mat2x3& m, bool facing,
                       bool left_page, PageChromeInfo& record);
// Verso flag, bleed and slug boxes (from the page box) and guide colours.
void fill_page_bleed_and_slug(const DocumentPreferences& prefs, bool facing, bool left_page,
                              PageChromeInfo& record);

struct PageChromeCache {
    std::vector<PageChromeInfo> list;
    bool valid = false;
    std::uint64_t revision = 0;
    std::string master_self;
    std::int32_t columns = 0;
    std::uint64_t rebuilds = 0;

    const std::vector<PageChromeInfo>& get(DocModel& model, const ProjectOptions& options);
};

// Box types: 1 page, 2 margins, 3 spread, 4 bleed (0 and others answer false).
bool page_box_at(const std::vector<PageChromeInfo>& list, double x, double y, std::int32_t type,
                 Rect& out);
[[nodiscard]] const PageChromeInfo* page_chrome_at(const std::vector<PageChromeInfo>& list, double x,
                                                   double y);
bool align_target_from_keyword(const std::string& keyword, std::int32_t& out);

[[nodiscard]] std::string nearest_page_in_spread(DocModel& model, const std::string& page_self,
                                                 bool horizontal, double coordinate,
                                                 const ProjectOptions* options);
bool page_origin(DocModel& model, const std::string& page_self, PathCoord& out,
                 std::string* spread_self, std::int32_t* index, const ProjectOptions* options);
[[nodiscard]] std::vector<std::string> override_list_tokens(const PageItemModel& item);

}  // namespace idml::proxy
