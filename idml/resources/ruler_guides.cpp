// Ruler guides: pages, placement, layers, reading and writing.
#include "idml/resources/ruler_guides.h"

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/guide_prefs.h"
#include "idml/resources/resource_xml.h"
#include "idml/resources/xml_edit_helpers.h"

namespace idml {

namespace {

// The left-most page: the smallest x, where a later page wins only by more than 0.001.
std::int32_t leftmost(const std::vector<Rect>& rects) {
    std::int32_t best = rects.empty() ? -1 : 0;
    for (std::size_t i = 1; i < rects.size(); ++i) {
        if (rects[i].x < rects[best].x - 0.001) best = std::int32_t(i);
    }
    return best;
}

template <typename Fn>
void for_each_spread_page(DocModel& model, Fn&& fn) {
    for (const SpreadModel& spread : model.spreads()) {
        if (fn(spread, false)) return;
    }
    for (const MasterSpreadModel& spread : model.master_spreads()) {
        if (fn(spread, true)) return;
    }
}

}  // namespace

std::string validate_guide_options(const GuideOptions& o) {
    std::string refusal = check_number_range(o.view_threshold, 5, 4000, "guide view threshold");
    if (refusal.empty()) refusal = check_number_range(o.guide_zone, 0, 1000, "guide snap zone");
    if (!refusal.empty()) return refusal;
    if (o.location && !std::isfinite(*o.location)) {
        return "idml: the guide location must be a number";
    }
    if (o.guide_type && !is_one_of(*o.guide_type, {"Ruler", "Column", "Margin"})) {
        return "idml: \"" + *o.guide_type + "\" is not one of IDML's guide types";
    }
    if (o.colour && !is_ui_colour_name(*o.colour)) {
        return "idml: \"" + *o.colour + "\" is not an InDesign UI colour";
    }
    return {};
}

std::vector<PageSlot> page_slots(DocModel& model) {
    std::vector<PageSlot> out;
    for_each_spread_page(model, [&](const SpreadModel& spread, bool on_master) {
        std::int32_t index = 0;
        for (const PageModel& page : spread.pages()) {
            PageSlot slot;
            slot.page = page;
            slot.self = page.attr("Self");
            slot.on_master = on_master;
            const BoundsAttr b = page.geometric_bounds();
            if (b.valid) {
                slot.left = b.left;
                slot.top = b.top;
                slot.width = b.right - b.left;
                slot.height = b.bottom - b.top;
            }
            slot.index_in_spread = index++;
            out.push_back(std::move(slot));
        }
        return false;
    });
    return out;
}

const PageSlot* find_page_slot(const std::vector<PageSlot>& slots, const std::string& page_self) {
    for (const PageSlot& slot : slots) {
        if (slot.self == page_self) return &slot;
    }
    return nullptr;
}

SpreadPageLocation locate_page_in_spread(DocModel& model, const std::string& page_self) {
    SpreadPageLocation out;
    for_each_spread_page(model, [&](const SpreadModel& spread, bool) {
        const std::vector<PageModel> pages = spread.pages();
        std::int32_t at = -1;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].attr("Self") == page_self) {
                at = std::int32_t(i);
                break;
            }
        }
        if (at < 0) return false;
        out.found = true;
        out.page_index = at;
        for (const PageModel& page : pages) {
            out.page_selfs.push_back(page.attr("Self"));
            out.page_rects.push_back(page.spread_bounds());
        }
        out.leftmost_index = leftmost(out.page_rects);
        return true;
    });
    return out;
}

std::string guide_origin_page(DocModel& model, const std::string& page_self, double* x_offset,
                              double* y_offset) {
    if (x_offset != nullptr) *x_offset = 0;
    if (y_offset != nullptr) *y_offset = 0;
    const SpreadPageLocation where = locate_page_in_spread(model, page_self);
    if (!where.found || where.page_rects.empty()) return {};
    const Rect& origin = where.page_rects[std::size_t(where.leftmost_index)];
    const Rect& page = where.page_rects[std::size_t(where.page_index)];
    if (x_offset != nullptr) *x_offset = origin.x - page.x;
    if (y_offset != nullptr) *y_offset = origin.y - page.y;
    return where.page_selfs[std::size_t(where.leftmost_index)];
}

GuidePageChoice resolve_guide_page(DocModel& model, const std::string& page_self, bool vertical,
                                   double location, bool fit_to_page) {
    GuidePageChoice out;
    const SpreadPageLocation where = locate_page_in_spread(model, page_self);
    if (!where.found || where.page_rects.empty()) {
        out.error = "idml: \"" + page_self + "\" is not a <Page> of any spread or master spread";
        return out;
    }
    const Rect& origin = where.page_rects[std::size_t(where.leftmost_index)];
    const double t = (vertical ? origin.x : origin.y) + location;
    std::int32_t chosen = -1;
    std::int32_t nearest = 0;
    double nearest_distance = 0;
    for (std::size_t i = 0; i < where.page_rects.size(); ++i) {
        const Rect& r = where.page_rects[i];
        const double start = vertical ? r.x : r.y;
        const double size = vertical ? r.width : r.height;
        const double distance = t < start ? start - t : t > start + size ? t - (start + size) : 0;
        if (distance <= 0.001) {
            chosen = std::int32_t(i);
            break;
        }
        if (i == 0 || distance < nearest_distance) {
            nearest = std::int32_t(i);
            nearest_distance = distance;
        }
    }
    if (chosen < 0) chosen = nearest;
    out.ok = true;
    out.page_self = where.page_selfs[std::size_t(chosen)];
    out.index_in_spread = chosen;
    out.page_index_value = fit_to_page ? chosen + 1 : 0;
    return out;
}

bool layer_shows_guides(const PageItemModel& layer) { return layer.attr("ShowGuides") != "false"; }
bool layer_guides_locked(const PageItemModel& layer) { return layer.attr("LockGuides") == "true"; }

std::map<std::string, LayerGuideFlags> layer_guide_flags(DocModel& model) {
    std::map<std::string, LayerGuideFlags> out;
    for (const PageItemModel& layer : model.layers()) {
        LayerGuideFlags flags;
        flags.present = true;
        flags.name = layer.attr("Name");
        flags.locked = layer.attr("Locked") == "true";
        flags.guides_hidden = !layer_shows_guides(layer);
        flags.guides_locked = layer_guides_locked(layer);
        out[layer.attr("Self")] = std::move(flags);
    }
    return out;
}

std::string layer_guide_refusal(const LayerGuideFlags& flags) {
    if (!flags.present) return {};
    if (flags.locked) {
        return "idml: that guide is on the LOCKED layer \"" + flags.name +
               "\" — unlock the layer first (Layer Options ▸ Lock Layer)";
    }
    if (flags.guides_locked) {
        return "idml: that guide is on layer \"" + flags.name +
               "\", whose guides are LOCKED (Layer Options ▸ Lock Guides) — the canvas refuses "
               "to grab it and so does this step";
    }
    return {};
}

GuideLayerChoice guide_target_layer(DocModel& model) {
    GuideLayerChoice out;
    const std::vector<PageItemModel> layers = model.layers();
    if (layers.empty()) {
        out.ok = true;
        return out;
    }
    const PageItemModel* top = nullptr;
    for (const PageItemModel& layer : layers) {
        if (layer.attr("Visible") == "false" || layer.attr("Locked") == "true") continue;
        top = &layer;
    }
    if (top == nullptr) {
        out.error = "idml: every layer of this document is hidden or locked — a new guide has "
                    "nowhere to go (unlock one in the Layers palette first)";
        return out;
    }
    const std::string name = top->attr("Name");
    if (!layer_shows_guides(*top)) {
        out.error = "idml: the top-most editable layer \"" + name +
                    "\" does not SHOW its guides (Layer Options ▸ Show Guides), so the new guide "
                    "would be invisible — nothing was created";
        return out;
    }
    if (layer_guides_locked(*top)) {
        out.error = "idml: the top-most editable layer \"" + name +
                    "\" has LOCKED guides (Layer Options ▸ Lock Guides), so the new guide could "
                    "not be moved — nothing was created";
        return out;
    }
    out.ok = true;
    out.layer = top->attr("Self");
    return out;
}

GuideInfo read_guide(const svgscene::Node& guide, const std::string& page_self, bool on_master,
                     const std::map<std::string, LayerGuideFlags>& layers) {
    GuideInfo info;
    info.self = guide.attr("Self");
    info.page_self = page_self;
    info.on_master = on_master;
    info.vertical = guide.attr("Orientation") == "Vertical";
    info.location = attr_number(guide, "Location", 0);
    info.fit_to_page = guide.attr("FitToPage") == "true";
    info.view_threshold = attr_number(guide, "ViewThreshold", 5);
    info.locked = guide.attr("Locked") == "true";
    info.item_layer = guide.attr("ItemLayer");
    info.page_index = attr_int_truncated(guide, "PageIndex", -1);
    info.guide_type = guide.attr("GuideType");
    double zone = 0;
    if (guide.attr_opt("GuideZone").present && parse_number(guide.attr("GuideZone"), zone)) {
        info.guide_zone = zone;
    }
    info.guide_colour = read_ui_colour_property(guide, "GuideColor", std::string());
    const auto layer = layers.find(info.item_layer);
    if (layer != layers.end()) {
        info.layer_hides_guides = layer->second.guides_hidden;
        info.layer_locks_guides = layer->second.guides_locked;
        info.layer_locked = layer->second.locked;
        info.refusal = layer_guide_refusal(layer->second);
    }
    if (info.refusal.empty() && info.locked) {
        info.refusal = "idml: that guide is LOCKED (<Guide Locked=\"true\">) — unlock it in "
                       "Layout ▸ Ruler Guides… first";
    }
    info.editable = info.refusal.empty();
    return info;
}

std::string guide_element_text(const std::string& self, const GuideSpec& spec,
                               const std::string& indent) {
    std::string out = "<Guide";
    out += xml_attr("Self", self);
    out += xml_attr("OverriddenPageItemProps", "");
    out += xml_attr("Orientation", spec.vertical ? "Vertical" : "Horizontal");
    out += xml_attr("Location", format_number_g(spec.location));
    out += xml_attr("FitToPage", spec.fit_to_page ? "true" : "false");
    out += xml_attr("ViewThreshold", format_number_g(spec.view_threshold));
    out += xml_attr("Locked", spec.locked ? "true" : "false");
    if (!spec.item_layer.empty()) out += xml_attr("ItemLayer", spec.item_layer);
    out += xml_attr("PageIndex", std::to_string(spec.page_index));
    if (!spec.guide_type.empty()) out += xml_attr("GuideType", spec.guide_type);
    out += xml_attr("GuideZone", format_number_g(spec.guide_zone));
    if (spec.guide_colour.empty()) return out + " />";
    return out + ">" + indent + "\t<Properties>" + indent + "\t\t" +
           enum_element_text("GuideColor", spec.guide_colour) + indent + "\t</Properties>" +
           indent + "</Guide>";
}

bool insert_guide_on_page(PackageScene& package, PackageTransaction& transaction,
                          const PageSlot& slot, const GuideSpec& spec, std::string& new_self,
                          std::string& message) {
    const svgscene::Node* page = package.find_node(slot.page.part, slot.page.node_id);
    if (page == nullptr) {
        message = "idml: the <Page> " + slot.self + " is not in the package";
        return false;
    }
    const std::size_t at = index_after_last_element(*page);
    const std::string indent = child_indent(*page, "\n\t\t\t");
    // A self-closing page is opened in place by its first child (keeping its node id, so the
    // page table stays valid for the next guide); the closing indentation then goes after the
    // guide so that the end tag stands on its own line.
    const bool self_closing = page->self_closing;
    const std::string self = transaction.new_self();
    if (self.empty()) {
        message = "idml: the Self allocator is closed";
        return false;
    }
    svgscene::Node guide = parse_detached_element(guide_element_text(self, spec, indent));
    if (guide.name.empty()) {
        message = "idml: the minted <Guide> did not parse back — that is our bug";
        return false;
    }
    const int part = slot.page.part;
    const std::uint64_t page_id = slot.page.node_id;
    (void)transaction.insert_node(part, page_id, at, make_text_node(indent));
    if (transaction.insert_node(part, page_id, at + 1, std::move(guide)) == 0) {
        message = "idml: the spread part refused the new <Guide>";
        return false;
    }
    if (self_closing) {
        const std::string closing =
            !indent.empty() && indent.back() == '\t' ? indent.substr(0, indent.size() - 1) : indent;
        (void)transaction.insert_node(part, page_id, at + 2, make_text_node(closing));
    }
    new_self = self;
    return true;
}

}  // namespace idml
