// Pasteboard, margins and columns writers and the two operations that use them.
#include "idml/resources/guide_prefs_writers.h"

#include "idml/model/doc_model.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"
#include "idml/resources/ruler_guides.h"
#include "idml/resources/xml_edit_helpers.h"

namespace idml {

namespace {

void note(std::string* message, const std::string& text) {
    if (message != nullptr) *message = text;
}

// Sets the attribute; true when its text changes.
bool put(PackageTransaction& txn, int part, const svgscene::Node& node, const char* name,
         const std::string& value) {
    const svgscene::AttrValue current = node.attr_opt(name);
    if (current.present && current.value == value) return false;
    txn.set_attr(part, node.nid, name, value);
    return true;
}

std::string columns_positions(double available, int count, double gutter) {
    const double cell = (available - (count - 1) * gutter) / count;
    std::string out;
    for (int i = 0; i < count; ++i) {
        const double start = i * (cell + gutter);
        if (!out.empty()) out += ' ';
        out += format_number_g(start) + " " + format_number_g(start + cell);
    }
    return out;
}

}  // namespace

std::string check_pasteboard_edit(const PasteboardPreferenceEdit& edit) {
    for (const auto& value : {edit.margin_x, edit.margin_y}) {
        std::string refusal = check_number_range(value, -8640, 8640, "pasteboard margin");
        if (!refusal.empty()) return refusal;
    }
    std::string refusal = check_number_range(edit.minimum_space_above_and_below, 0, 8640,
                                             "minimum space above and below");
    if (!refusal.empty()) return refusal;
    for (const auto* colour :
         {&edit.preview_background_colour, &edit.bleed_guide_colour, &edit.slug_guide_colour}) {
        if (*colour && !is_ui_colour_name(**colour)) {
            return "idml: \"" + **colour + "\" is not an InDesign UI colour";
        }
    }
    return {};
}

bool write_pasteboard_preference(PackageScene& package, PackageTransaction& transaction,
                                 const PasteboardPreferenceEdit& edit, bool* changed,
                                 std::string* message) {
    if (changed != nullptr) *changed = false;
    const bool asked = edit.margin_x || edit.margin_y || edit.minimum_space_above_and_below ||
                       edit.preview_background_colour || edit.bleed_guide_colour ||
                       edit.slug_guide_colour;
    if (!asked) return true;
    DocModel model(&package);
    const svgscene::Node* e = model.preference("PasteboardPreference");
    if (e == nullptr) {
        note(message, "idml: this document has no <PasteboardPreference> to change");
        return false;
    }
    const int part = model.preferences_part();
    const svgscene::Node element = *e;
    const PasteboardPref current = model.pasteboard_preference();
    bool any = false;
    if (edit.margin_x || edit.margin_y) {
        const double x = edit.margin_x.value_or(current.margin_x);
        const double y = edit.margin_y.value_or(current.margin_y);
        any |= put(transaction, part, element, "PasteboardMargins",
                   format_number_g(x) + " " + format_number_g(y));
    }
    if (edit.minimum_space_above_and_below) {
        any |= put(transaction, part, element, "MinimumSpaceAboveAndBelow",
                   format_number_g(*edit.minimum_space_above_and_below));
    }
    const std::pair<const std::optional<std::string>*, const char*> colours[] = {
        {&edit.preview_background_colour, "PreviewBackgroundColor"},
        {&edit.bleed_guide_colour, "BleedGuideColor"},
        {&edit.slug_guide_colour, "SlugGuideColor"},
    };
    for (const auto& [colour, property] : colours) {
        if (!*colour) continue;
        // Looked up afresh: opening a self-closing element gives it a new node id.
        const svgscene::Node* root = package.root(part);
        const svgscene::Node* live =
            root == nullptr ? nullptr : find_element_by_local_name(*root, "PasteboardPreference");
        if (live == nullptr) {
            note(message, "idml: the element is not addressable");
            return false;
        }
        if (read_ui_colour_property(*live, property, std::nullopt).text == **colour) continue;
        if (!set_enum_property(package, transaction, part, live->nid, property, **colour,
                               "\n\t", message)) {
            return false;
        }
        any = true;
    }
    if (changed != nullptr) *changed = any;
    return true;
}

std::string margins_validate(const MarginsColumnsRequest& r) {
    const std::pair<const std::optional<double>*, const char*> margins[] = {
        {&r.top, "top margin"}, {&r.left, "left margin"}, {&r.bottom, "bottom margin"},
        {&r.right, "right margin"}, {&r.column_gutter, "column gutter"}};
    for (const auto& [value, label] : margins) {
        std::string refusal = check_number_range(*value, 0, 8640, label);
        if (!refusal.empty()) return refusal;
    }
    if (r.column_count && (*r.column_count < 1 || *r.column_count > 216)) {
        return "idml: the number of columns must be between 1 and 216";
    }
    return {};
}

bool margins_columns_apply(PackageScene& package, PackageTransaction& transaction,
                           const std::vector<std::string>& pages,
                           const MarginsColumnsRequest& r, bool /*master_too*/, bool* changed,
                           std::string* message) {
    if (changed != nullptr) *changed = false;
    DocModel model(&package);
    const std::vector<PageSlot> slots = page_slots(model);
    bool any = false;
    for (const std::string& name : pages) {
        const PageSlot* slot = find_page_slot(slots, name);
        if (slot == nullptr) {
            note(message, "idml: \"" + name + "\" is not a <Page> of any spread or master spread");
            return false;
        }
        const svgscene::Node* page = package.find_node(slot->page.part, slot->page.node_id);
        const svgscene::Node* margins = page == nullptr ? nullptr : child_named(*page, "MarginPreference");
        if (margins == nullptr) {
            note(message, "idml: page \"" + name + "\" carries no <MarginPreference> to change");
            return false;
        }
        const svgscene::Node element = *margins;
        const MarginPreferenceInfo current = slot->page.margin_preference();
        const double left = r.left.value_or(current.left);
        const double right = r.right.value_or(current.right);
        const int count = r.column_count.value_or(current.column_count);
        const double gutter = r.column_gutter.value_or(current.column_gutter);
        const double available = slot->width - left - right;
        if (count > 1 && !((available - (count - 1) * gutter) / count > 0)) {
            note(message, "idml: page \"" + name + "\" has no room for " + std::to_string(count) +
                              " columns between its margins");
            return false;
        }
        const int part = slot->page.part;
        if (r.top) any |= put(transaction, part, element, "Top", format_number_g(*r.top));
        if (r.bottom) any |= put(transaction, part, element, "Bottom", format_number_g(*r.bottom));
        if (r.left) any |= put(transaction, part, element, "Left", format_number_g(*r.left));
        if (r.right) any |= put(transaction, part, element, "Right", format_number_g(*r.right));
        if (r.column_count) {
            any |= put(transaction, part, element, "ColumnCount", std::to_string(*r.column_count));
        }
        if (r.column_gutter) {
            any |= put(transaction, part, element, "ColumnGutter", format_number_g(*r.column_gutter));
        }
        if (available > 0) {
            any |= put(transaction, part, element, "ColumnsPositions",
                       columns_positions(available, count, gutter));
        }
    }
    if (changed != nullptr) *changed = any;
    return true;
}

PageOpResult set_guides_and_pasteboard(PackageScene& package, const GuidePreferenceEdit& guides,
                                       const PasteboardPreferenceEdit& pasteboard,
                                       const std::string& undo_label) {
    std::string refusal = validate_guide_preference_edit(guides);
    if (refusal.empty()) refusal = check_pasteboard_edit(pasteboard);
    if (!refusal.empty()) return page_op_refusal(refusal);
    const std::string label = undo_label.empty() ? "Guides & Pasteboard" : undo_label;
    PackageTransaction txn = package.begin(label);
    std::string message;
    bool guides_changed = false;
    bool pasteboard_changed = false;
    const bool ok = write_guide_preference(package, txn, guides, &guides_changed, &message) &&
                    write_pasteboard_preference(package, txn, pasteboard, &pasteboard_changed,
                                                &message);
    if (!ok) {
        return roll_back_page_op(
            txn, message.empty() ? "idml: the preferences could not be applied" : message);
    }
    return commit_page_op(package, txn, "idml: the document already has these preferences");
}

PageOpResult set_margins_and_columns(PackageScene& package, const std::vector<std::string>& pages,
                                     const MarginsColumnsRequest& request) {
    if (pages.empty()) return page_op_refusal("idml: no page was named");
    const std::string refusal = margins_validate(request);
    if (!refusal.empty()) return page_op_refusal(refusal);
    PackageTransaction txn = package.begin("Margins and Columns");
    std::string message;
    if (!margins_columns_apply(package, txn, pages, request, false, nullptr, &message)) {
        return roll_back_page_op(
            txn, message.empty() ? "idml: the margins could not be applied" : message);
    }
    return commit_page_op(package, txn,
                          "idml: those pages already have exactly these margins and columns");
}

}  // namespace idml
