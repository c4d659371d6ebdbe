// Guide and view preferences and their two operations.
#include "idml/resources/guide_prefs.h"

#include <cmath>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"
#include "idml/resources/xml_edit_helpers.h"

namespace idml {

namespace {

const std::vector<std::string>& measurement_units() {
    static const std::vector<std::string> units = {
        "Points", "Picas",   "Inches", "InchesDecimal", "Millimeters", "Centimeters",
        "Ciceros", "Agates", "Pixels", "Custom",        "Bai",         "Mils",
        "U",       "American", "Q",    "Ha"};
    return units;
}

const std::vector<std::string>& ruler_origins() {
    static const std::vector<std::string> origins = {"SpreadOrigin", "PageOrigin", "SpineOrigin"};
    return origins;
}

UiColourRef default_guide_colour() {
    UiColourRef c;
    c.text = "Cyan";
    c.resolved = ui_colour_rgb(c.text, c.red, c.green, c.blue);
    return c;
}

double axis_points(const std::string& unit, double ppi, double custom) {
    double out = 1;
    return points_per_unit(unit, ppi, custom, out) ? out : 1;
}

const char* bool_text(bool v) { return v ? "true" : "false"; }

}  // namespace

PageOpResult commit_page_op(PackageScene& package, PackageTransaction& transaction,
                            const std::string& noop_text) {
    const PrefEditResult r = commit_pref_edit(package, transaction, noop_text);
    if (r.ok) {
        PageOpResult ok;
        ok.ok = true;
        ok.undo_label = r.label;
        return ok;
    }
    if (r.noop) return page_op_noop(r.error, r.label);
    return page_op_refusal(r.error);
}

PageOpResult roll_back_page_op(PackageTransaction& transaction, const std::string& text) {
    transaction.rollback();
    return page_op_refusal(text);
}

bool is_ui_colour_name(const std::string& name) {
    std::uint8_t r = 0, g = 0, b = 0;
    return ui_colour_rgb(name, r, g, b);
}

GuidePreferenceInfo read_guide_preference(DocModel& model) {
    GuidePreferenceInfo info;
    const svgscene::Node* e = model.preference("GuidePreference");
    if (e == nullptr) {
        info.ruler_guides_colour = default_guide_colour();
        return info;
    }
    info.present = true;
    info.guides_in_back = attr_bool(*e, "GuidesInBack", false);
    info.guides_shown = attr_bool(*e, "GuidesShown", true);
    info.guides_locked = attr_bool(*e, "GuidesLocked", false);
    info.guides_snap_to = attr_bool(*e, "GuidesSnapto", true);
    info.ruler_guides_view_threshold = attr_number(*e, "RulerGuidesViewThreshold", 5);
    info.ruler_guides_colour = read_ui_colour_property(*e, "RulerGuidesColor", "Cyan");
    return info;
}

ViewPreferenceInfo read_view_preference(DocModel& model) {
    ViewPreferenceInfo info;
    const svgscene::Node* e = model.preference("ViewPreference");
    if (e == nullptr) return info;
    info.present = true;
    info.horizontal_units = attr_text(*e, "HorizontalMeasurementUnits", info.horizontal_units);
    info.vertical_units = attr_text(*e, "VerticalMeasurementUnits", info.vertical_units);
    info.ruler_origin = attr_text(*e, "RulerOrigin", info.ruler_origin);
    info.points_per_inch = attr_number(*e, "PointsPerInch", info.points_per_inch);
    info.guide_snap_zone = attr_number(*e, "GuideSnaptoZone", info.guide_snap_zone);
    info.cursor_key_increment = attr_number(*e, "CursorKeyIncrement", info.cursor_key_increment);
    info.rulers_shown = attr_bool(*e, "ShowRulers", info.rulers_shown);
    info.horizontal_custom_points =
        attr_number(*e, "HorizontalCustomPoints", info.horizontal_custom_points);
    info.vertical_custom_points =
        attr_number(*e, "VerticalCustomPoints", info.vertical_custom_points);
    return info;
}

bool points_per_unit(const std::string& unit, double ppi, double custom, double& out) {
    if (!(ppi > 0)) ppi = 72;
    double v = 0;
    if (unit == "Points") {
        v = 1;
    } else if (unit == "Picas") {
        v = 12;
    } else if (unit == "Inches" || unit == "InchesDecimal") {
        v = ppi;
    } else if (unit == "Millimeters") {
        v = ppi / 25.4;
    } else if (unit == "Centimeters") {
        v = ppi / 2.54;
    } else if (unit == "Ciceros") {
        v = ppi * 4.512779999999999 / 25.4;
    } else if (unit == "Agates") {
        v = ppi / 14;
    } else if (unit == "Mils") {
        v = ppi / 1000;
    } else if (unit == "Q" || unit == "Ha") {
        v = ppi * 0.25 / 25.4;
    } else if (unit == "Pixels") {
        v = ppi / 72;
    } else if (unit == "Custom" || unit == "CustomUnit") {
        v = custom > 0 ? custom : 12;
    } else {
        return false;
    }
    out = v;
    return true;
}

double ViewPreferenceInfo::horizontal_points_per_unit() const {
    return axis_points(horizontal_units, points_per_inch, horizontal_custom_points);
}

double ViewPreferenceInfo::vertical_points_per_unit() const {
    return axis_points(vertical_units, points_per_inch, vertical_custom_points);
}

std::string validate_guide_preference_edit(const GuidePreferenceEdit& edit) {
    std::string refusal =
        check_number_range(edit.ruler_guides_view_threshold, 5, 4000, "ruler guides view threshold");
    if (!refusal.empty()) return refusal;
    if (edit.ruler_guides_colour && !is_ui_colour_name(*edit.ruler_guides_colour)) {
        return "idml: \"" + *edit.ruler_guides_colour + "\" is not an InDesign UI colour";
    }
    return {};
}

bool write_guide_preference(PackageScene& package, PackageTransaction& transaction,
                            const GuidePreferenceEdit& edit, bool* changed, std::string* message) {
    if (changed != nullptr) *changed = false;
    DocModel model(&package);
    const svgscene::Node* e = model.preference("GuidePreference");
    if (e == nullptr) {
        if (message != nullptr) *message = "idml: this document has no <GuidePreference> to change";
        return false;
    }
    const int part = model.preferences_part();
    const std::uint64_t id = e->nid;
    const GuidePreferenceInfo current = read_guide_preference(model);
    bool any = false;
    const std::pair<const char*, std::pair<const std::optional<bool>*, bool>> flags[] = {
        {"GuidesInBack", {&edit.guides_in_back, current.guides_in_back}},
        {"GuidesShown", {&edit.guides_shown, current.guides_shown}},
        {"GuidesLocked", {&edit.guides_locked, current.guides_locked}},
        {"GuidesSnapto", {&edit.guides_snap_to, current.guides_snap_to}},
    };
    for (const auto& [name, value] : flags) {
        const std::optional<bool>& wanted = *value.first;
        if (!wanted) continue;
        if (*wanted != value.second) any = true;
        transaction.set_attr(part, id, name, std::string(bool_text(*wanted)));
    }
    if (edit.ruler_guides_view_threshold) {
        const std::string text = format_number_g(*edit.ruler_guides_view_threshold);
        if (text != format_number_g(current.ruler_guides_view_threshold)) any = true;
        transaction.set_attr(part, id, "RulerGuidesViewThreshold", text);
    }
    if (edit.ruler_guides_colour && *edit.ruler_guides_colour != current.ruler_guides_colour.text) {
        if (!set_enum_property(package, transaction, part, id, "RulerGuidesColor",
                               *edit.ruler_guides_colour, "\n\t\t", message)) {
            return false;
        }
        any = true;
    }
    if (changed != nullptr) *changed = any;
    return true;
}

PageOpResult set_guide_preferences(PackageScene& package, const GuidePreferenceEdit& edit,
                                   const std::string& undo_label) {
    const std::string refusal = validate_guide_preference_edit(edit);
    if (!refusal.empty()) return page_op_refusal(refusal);
    const std::string label = undo_label.empty() ? "Guide Preferences" : undo_label;
    PackageTransaction txn = package.begin(label);
    std::string message;
    if (!write_guide_preference(package, txn, edit, nullptr, &message)) {
        return roll_back_page_op(txn, message);
    }
    return commit_page_op(package, txn, "idml: the document already has these guide preferences");
}

PageOpResult set_units_and_increments(PackageScene& package, const ViewPreferenceEdit& edit,
                                      const std::string& undo_label) {
    for (const std::string& refusal :
         {check_number_range(edit.points_per_inch, 72, 288, "points per inch"),
          check_number_range(edit.guide_snap_zone, 1, 36, "guide snap zone"),
          check_number_range(edit.cursor_key_increment, 0.001, 100, "cursor key increment")}) {
        if (!refusal.empty()) return page_op_refusal(refusal);
    }
    for (const auto* units : {&edit.horizontal_units, &edit.vertical_units}) {
        if (*units && !is_one_of(**units, measurement_units())) {
            return page_op_refusal("idml: \"" + **units +
                                   "\" is not one of IDML's measurement units");
        }
    }
    if (edit.ruler_origin && !is_one_of(*edit.ruler_origin, ruler_origins())) {
        return page_op_refusal("idml: \"" + *edit.ruler_origin +
                               "\" is not one of IDML's ruler origins");
    }
    DocModel model(&package);
    const svgscene::Node* e = model.preference("ViewPreference");
    if (e == nullptr) {
        return page_op_refusal("idml: this document has no <ViewPreference> to change");
    }
    const int part = model.preferences_part();
    const svgscene::Node element = *e;
    const std::string label = undo_label.empty() ? "Units & Increments" : undo_label;
    PackageTransaction txn = package.begin(label);
    auto put = [&](const char* name, const std::string& value) {
        set_attr_if_changed(txn, part, element, name, value);
    };
    if (edit.horizontal_units) put("HorizontalMeasurementUnits", *edit.horizontal_units);
    if (edit.vertical_units) put("VerticalMeasurementUnits", *edit.vertical_units);
    if (edit.ruler_origin) put("RulerOrigin", *edit.ruler_origin);
    if (edit.points_per_inch) put("PointsPerInch", format_number_g(*edit.points_per_inch));
    if (edit.guide_snap_zone) put("GuideSnaptoZone", format_number_g(*edit.guide_snap_zone));
    if (edit.cursor_key_increment) {
        put("CursorKeyIncrement", format_number_g(*edit.cursor_key_increment));
    }
    if (edit.rulers_shown) put("ShowRulers", bool_text(*edit.rulers_shown));
    return commit_page_op(package, txn, "idml: the document already has these view preferences");
}

}  // namespace idml
