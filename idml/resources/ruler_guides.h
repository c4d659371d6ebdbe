#pragma once
// Ruler guides: the options a caller may ask for and their check, the table of every page with
// its size, the rule that ties a guide's Location to a page of its spread (measured from the
// spread's left-most page), the layer a new guide goes on with the refusals for locked layers
// and guides, a <Guide> read back, its exact element text, and its insertion into a page.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "idml/resources/ui_colours.h"

namespace idml {

class DocModel;
class PackageScene;
class PackageTransaction;

struct GuideOptions {
    std::optional<double> location;
    std::optional<bool> fit_to_page;
    std::optional<bool> locked;
    std::optional<double> view_threshold;
    std::optional<double> guide_zone;
    std::optional<std::string> guide_type;
    std::optional<std::string> layer;
    std::optional<std::string> colour;
};

struct GuideSpec {
    bool vertical = true;
    double location = 0;
    bool fit_to_page = true;
    double view_threshold = 5;
    bool locked = false;
    std::string item_layer;
    std::int32_t page_index = 0;
    std::string guide_type = "Ruler";
    double guide_zone = 1;
    std::string guide_colour;
};

struct GuideInfo {
    std::string self;
    std::string page_self;
    bool on_master = false;
    bool vertical = false;
    double location = 0;
    bool fit_to_page = false;
    double view_threshold = 5;
    bool locked = false;
    std::string item_layer;
    std::int32_t page_index = -1;
    std::string guide_type;
    std::optional<double> guide_zone;
    UiColourRef guide_colour;
    bool layer_hides_guides = false;
    bool layer_locks_guides = false;
    bool layer_locked = false;
    std::string refusal;
    bool editable = true;
};

struct PageSlot {
    PageItemModel page;
    std::string self;
    bool on_master = false;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    std::int32_t index_in_spread = 0;
};

struct SpreadPageLocation {
    bool found = false;
    std::vector<std::string> page_selfs;
    std::vector<Rect> page_rects;  // spread space
    std::int32_t page_index = -1;
    std::int32_t leftmost_index = -1;
};

struct GuidePageChoice {
    bool ok = false;
    std::string page_self;
    std::int32_t index_in_spread = -1;
    std::int32_t page_index_value = 0;
    std::string error;
};

struct LayerGuideFlags {
    bool present = false;
    std::string name;
    bool locked = false;
    bool guides_hidden = false;
    bool guides_locked = false;
};

struct GuideLayerChoice {
    bool ok = false;
    std::string layer;
    std::string error;
};

[[nodiscard]] std::string validate_guide_options(const GuideOptions& options);
[[nodiscard]] std::vector<PageSlot> page_slots(DocModel& model);
[[nodiscard]] const PageSlot* find_page_slot(const std::vector<PageSlot>& slots,
                                             const std::string& page_self);
[[nodiscard]] SpreadPageLocation locate_page_in_spread(DocModel& model,
                                                       const std::string& page_self);
[[nodiscard]] std::string guide_origin_page(DocModel& model, const std::string& page_self,
                                            double* x_offset, double* y_offset);
[[nodiscard]] GuidePageChoice resolve_guide_page(DocModel& model, const std::string& page_self,
                                                 bool vertical, double location,
                                                 bool fit_to_page);

// A layer shows its guides unless ShowGuides is exactly "false"; its guides are locked only
// when LockGuides is exactly "true".
[[nodiscard]] bool layer_shows_guides(const PageItemModel& layer);
[[nodiscard]] bool layer_guides_locked(const PageItemModel& layer);
[[nodiscard]] std::map<std::string, LayerGuideFlags> layer_guide_flags(DocModel& model);
[[nodiscard]] std::string layer_guide_refusal(const LayerGuideFlags& flags);
[[nodiscard]] GuideLayerChoice guide_target_layer(DocModel& model);

[[nodiscard]] GuideInfo read_guide(const svgscene::Node& guide, const std::string& page_self,
                                   bool on_master,
                                   const std::map<std::string, LayerGuideFlags>& layers);
[[nodiscard]] std::string guide_element_text(const std::string& self, const GuideSpec& spec,
                                             const std::string& indent);
// Inserts the guide as the page's last element child; false with the reason in `message`.
bool insert_guide_on_page(PackageScene& package, PackageTransaction& transaction,
                          const PageSlot& slot, const GuideSpec& spec, std::string& new_self,
                          std::string& message);

}  // namespace idml
