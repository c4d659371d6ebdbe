// The two guide commands.
#include "idml/resources/guide_commands.h"

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/resources/guide_prefs.h"
#include "idml/resources/xml_edit_helpers.h"

namespace idml {

namespace {

std::string not_a_page(const std::string& page) {
    return "idml: \"" + page + "\" is not a <Page> of any spread or master spread";
}

struct Axis {
    bool vertical;
    std::int32_t count;
    double gutter;
    double start;
    double end;
    double offset;
};

}  // namespace

PageOpResult add_ruler_guide(PackageScene& package, const std::string& page_self, bool vertical,
                             double location, const GuideOptions& options) {
    const std::string refusal = validate_guide_options(options);
    if (!refusal.empty()) return page_op_refusal(refusal);
    if (!std::isfinite(location)) return page_op_refusal("idml: the guide location must be a number");
    DocModel model(&package);
    const std::vector<PageSlot> slots = page_slots(model);
    if (find_page_slot(slots, page_self) == nullptr) return page_op_refusal(not_a_page(page_self));
    std::string layer;
    if (options.layer) {
        const auto flags = layer_guide_flags(model);
        const auto it = flags.find(*options.layer);
        if (it == flags.end()) {
            return page_op_refusal("idml: \"" + *options.layer +
                                   "\" is not a <Layer> of this document");
        }
        const std::string layer_refusal = layer_guide_refusal(it->second);
        if (!layer_refusal.empty()) return page_op_refusal(layer_refusal);
        layer = *options.layer;
    } else {
        const GuideLayerChoice choice = guide_target_layer(model);
        if (!choice.ok) return page_op_refusal(choice.error);
        layer = choice.layer;
    }
    const GuidePreferenceInfo prefs = read_guide_preference(model);
    GuideSpec spec;
    spec.vertical = vertical;
    spec.location = options.location.value_or(location);
    spec.fit_to_page = options.fit_to_page.value_or(true);
    spec.view_threshold = options.view_threshold.value_or(prefs.ruler_guides_view_threshold);
    spec.locked = options.locked.value_or(false);
    spec.item_layer = layer;
    spec.guide_type = options.guide_type.value_or("Ruler");
    spec.guide_zone = options.guide_zone.value_or(1);
    spec.guide_colour = options.colour.value_or(prefs.ruler_guides_colour.text);
    const GuidePageChoice choice =
        resolve_guide_page(model, page_self, vertical, spec.location, spec.fit_to_page);
    if (!choice.ok) return page_op_refusal(choice.error);
    const PageSlot* slot = find_page_slot(slots, choice.page_self);
    if (slot == nullptr) {
        return page_op_refusal("idml: the <Page> \"" + choice.page_self +
                               "\" is not in the package");
    }
    spec.page_index = choice.page_index_value;
    PackageTransaction txn = package.begin("Create Guide");
    std::string self;
    std::string message;
    if (!insert_guide_on_page(package, txn, *slot, spec, self, message)) {
        return roll_back_page_op(txn, message);
    }
    PageOpResult result = commit_page_op(package, txn, "idml: nothing was created");
    if (result.ok) result.new_selfs.push_back(self);
    return result;
}

PageOpResult create_guides(PackageScene& package, const std::vector<std::string>& page_selfs,
                           const CreateGuidesOptions& o) {
    if (page_selfs.empty()) return page_op_refusal("idml: no page was named");
    if (o.rows < 0 || o.rows > 100) {
        return page_op_refusal("idml: the number of rows must be between 0 and 100");
    }
    if (o.columns < 0 || o.columns > 100) {
        return page_op_refusal("idml: the number of columns must be between 0 and 100");
    }
    if (o.rows == 0 && o.columns == 0 && !o.remove_existing) {
        return page_op_refusal("idml: Create Guides was asked for neither rows nor columns");
    }
    if (!(o.row_gutter >= 0) || !(o.column_gutter >= 0)) {
        return page_op_refusal("idml: a gutter cannot be negative");
    }
    if (o.colour && !is_ui_colour_name(*o.colour)) {
        return page_op_refusal("idml: \"" + *o.colour + "\" is not an InDesign UI colour");
    }
    DocModel model(&package);
    const std::vector<PageSlot> slots = page_slots(model);
    std::vector<PageSlot> pages;
    for (const std::string& self : page_selfs) {
        const PageSlot* slot = find_page_slot(slots, self);
        if (slot == nullptr) return page_op_refusal(not_a_page(self));
        pages.push_back(*slot);
    }
    const GuideLayerChoice layer = guide_target_layer(model);
    if (!layer.ok) return page_op_refusal(layer.error);
    const GuidePreferenceInfo prefs = read_guide_preference(model);
    const auto layers = layer_guide_flags(model);

    std::vector<std::pair<std::int32_t, std::uint64_t>> removals;
    if (o.remove_existing) {
        for (const PageSlot& slot : pages) {
            const svgscene::Node* page = model.resolve({slot.page.part, slot.page.node_id});
            if (page == nullptr) continue;
            for (const svgscene::Node& child : page->children) {
                if (!child.is_element() || svgscene::local_name(child.name) != "Guide") continue;
                const GuideInfo info = read_guide(child, slot.self, slot.on_master, layers);
                if (!info.editable) return page_op_refusal(info.refusal);
                removals.emplace_back(slot.page.part, child.nid);
            }
        }
    }
    // Margins and offsets are read before anything changes.
    struct Plan {
        const PageSlot* slot;
        Axis axes[2];
    };
    std::vector<Plan> plans;
    for (const PageSlot& slot : pages) {
        const MarginPreferenceInfo margins = slot.page.margin_preference();
        double x_offset = 0;
        double y_offset = 0;
        (void)guide_origin_page(model, slot.self, &x_offset, &y_offset);
        const bool inside = o.fit_to_margins && margins.present;
        Plan plan{&slot,
                  {{true, o.columns, o.column_gutter, inside ? margins.left : 0,
                    slot.width - (inside ? margins.right : 0), x_offset},
                   {false, o.rows, o.row_gutter, inside ? margins.top : 0,
                    slot.height - (inside ? margins.bottom : 0), y_offset}}};
        plans.push_back(plan);
    }

    PackageTransaction txn = package.begin("Create Guides");
    for (const auto& [part, id] : removals) remove_node_and_indent(package, txn, part, id);
    PageOpResult result;
    for (const Plan& plan : plans) {
        const PageSlot& slot = *plan.slot;
        if (!(plan.axes[0].start < plan.axes[0].end) || !(plan.axes[1].start < plan.axes[1].end)) {
            return roll_back_page_op(txn, "idml: page \"" + slot.self +
                                              "\" has no room left between its margins for guides");
        }
        for (const Axis& axis : plan.axes) {
            if (axis.count < 2) continue;
            const double n = axis.count;
            const double cell = (axis.end - axis.start - (n - 1) * axis.gutter) / n;
            if (!(cell > 0)) {
                return roll_back_page_op(
                    txn, "idml: the gutters asked for leave no room for " +
                             std::to_string(axis.count) + (axis.vertical ? " columns" : " rows") +
                             " on page \"" + slot.self + "\"");
            }
            for (std::int32_t k = 1; k < axis.count; ++k) {
                const double p = axis.start + k * cell + (k - 1) * axis.gutter;
                std::vector<double> at{p};
                if (axis.gutter != 0) at.push_back(p + axis.gutter);
                for (const double position : at) {
                    GuideSpec spec;
                    spec.vertical = axis.vertical;
                    spec.location = position - axis.offset;
                    spec.fit_to_page = true;
                    spec.view_threshold = prefs.ruler_guides_view_threshold;
                    spec.locked = false;
                    spec.item_layer = layer.layer;
                    spec.page_index = slot.index_in_spread + 1;
                    spec.guide_type = "Ruler";
                    spec.guide_zone = 1;
                    spec.guide_colour = o.colour.value_or(prefs.ruler_guides_colour.text);
                    std::string self;
                    std::string message;
                    if (!insert_guide_on_page(package, txn, slot, spec, self, message)) {
                        return roll_back_page_op(txn, message);
                    }
                    result.new_selfs.push_back(self);
                }
            }
        }
    }
    PageOpResult committed = commit_page_op(package, txn, "idml: Create Guides had nothing to do");
    if (committed.ok) committed.new_selfs = std::move(result.new_selfs);
    return committed;
}

}  // namespace idml
